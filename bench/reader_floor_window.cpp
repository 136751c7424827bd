// The yardstick of the screen reader's answer time: a bare Qt Widgets window with one edit box
// and one button, all built before the event loop starts, so that a screen reader hears nothing
// of their building. Tab moves the focus from the box to the button.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(870, 550);
    QLineEdit box(&window);
    box.setAccessibleName(QStringLiteral("Ответ"));
    box.setGeometry(8, 48, 73, 21);
    QPushButton button(QStringLiteral("Проверить"), &window);
    button.setGeometry(304, 304, 107, 25);
    window.show();
    return application.exec();
}
