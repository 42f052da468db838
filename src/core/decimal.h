#pragma once

#include <QStringView>
#include <QtGlobal>

// The number a result value spells in decimal ("07" is 7); "X" and the empty text
// are 0. A result value has at most 10 digits (two counts of at most 5 digits).
qint64 ResultNumber(QStringView value);
