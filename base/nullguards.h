#pragma once

#include <QList>
#include <QPointer>

// The position of the first guard of list whose object has gone, searching from *hint on and
// then from the start; -1 when there is none. *hint becomes the position found. Objects of a
// list mostly go in the list's order (a reset deletes them one after the other), so that the
// hint finds each at once and deleting all n costs n steps, not n * n.
template<class T>
int firstNullGuard(const QList<QPointer<T>> &list, int *hint)
{
    const int size = list.size();
    const int start = qBound(0, *hint, size);
    for (int pass = 0; pass < 2; ++pass) {
        const int from = pass == 0 ? start : 0;
        const int to = pass == 0 ? size : start;
        for (int i = from; i < to; ++i) {
            if (list.at(i).isNull()) {
                *hint = i;
                return i;
            }
        }
    }
    return -1;
}
