/*
 * Narrows a view from both ends without copying, so the result points into the caller's
 * characters.
 */
#include "core/trim.h"

QStringView Trimmed(QStringView text, QStringView characters)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && characters.contains(text[begin]))
        ++begin;
    while (end > begin && characters.contains(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}
