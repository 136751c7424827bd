// The yardstick of the start-up benchmark: the least a Qt Widgets program does on this
// machine, one window of the main page's size with one label in it.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(870, 550);
    QLabel label(QStringLiteral("Таблица умножения"), &window);
    label.move(64, 0);
    window.show();
    return application.exec();
}
