// A plain window frame for kwin in the test sessions: a title bar and a bottom edge, no side
// edges, as Plasma's own Breeze frame draws them by default, in a theme that needs nothing
// beyond kwin itself (kwin's fallback theme needs Plasma's libraries and draws no frame
// without them).
import QtQuick 2.0
import org.kde.kwin.decoration 0.1

Decoration {
    alpha: false

    Rectangle {
        anchors.fill: parent
        color: decoration.client.active ? "#3daee9" : "#bdc3c7"
    }

    Component.onCompleted: {
        borders.setBorders(4);
        borders.setSideBorders(0);
        borders.setTitle(33);
        maximizedBorders.setAllBorders(0);
        maximizedBorders.setTitle(33);
        extendedBorders.setAllBorders(0);
        padding.setAllBorders(0);
    }
}
