import QtQuick 2.15

// The identification page of the main window. The identification views fill it.
Item {
}
