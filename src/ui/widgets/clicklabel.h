#pragma once

#include <QLabel>

// A label that works as a switch: a click with the left button over it, or Space or
// Enter while it has the keyboard focus, reports clicked(). It takes the focus from
// the Tab key only, never from the mouse, and draws a focus mark only while it has
// the focus, so that it looks and behaves like a plain label for a mouse user.
// `checked` tells whether the switch is the one in force (the result view shown);
// it is reported to assistive technology and not drawn.
class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

public slots:
    // What a click does; assistive technology's press action comes here too.
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_checked = false;
};
