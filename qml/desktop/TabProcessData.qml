import QtQuick 2.15

// The process data page of the main window. The process data views fill it.
Item {
}
