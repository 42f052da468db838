#pragma once

#include "ui/design/designpalette.h"
#include "ui/design/twips.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

// Controls made as the window designs give them: named, placed and sized in twips
// inside their container.

// Gives a new control its design name, its place and size in its container, in twips,
// and the design's palette. The palette is the control's own, not only its window's:
// a platform theme's palettes for kinds of control (text boxes, buttons, labels)
// would otherwise win over what the control inherits.
template <typename Control>
Control *Place(Control *control, const QString &name, double left, double top, double width, double height)
{
    control->setObjectName(name);
    control->setGeometry(TwipsRect(left, top, width, height));
    ApplyDesignPalette(control);
    return control;
}

// A label with a transparent background (QLabel draws none): plain text from the top
// edge, as the designs' labels are drawn, aligned left, right or centred across.
template <typename Label = QLabel>
Label *MakeLabel(QWidget *in, const QString &name, double left, double top, double width, double height,
                 const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = Place(new Label(in), name, left, top, width, height);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// The same label in a font of its own.
template <typename Label = QLabel>
Label *MakeLabel(QWidget *in, const QString &name, double left, double top, double width, double height,
                 const QString &text, const QFont &font, Qt::Alignment alignment = Qt::AlignLeft)
{
    Label *label = MakeLabel<Label>(in, name, left, top, width, height, text, alignment);
    label->setFont(font);
    return label;
}
