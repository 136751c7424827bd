/*
 * Gives Qt an accessible interface with the role Graphic for picture boxes, through a factory
 * installed once.
 */
#include "ui/accessibility/picture_accessible.h"

#include "ui/base/run_once.h"
#include "ui/widgets/picture_box.h"

#include <QAccessibleWidget>

namespace ui {

namespace {

class TPictureAccessible : public QAccessibleWidget {
public:
    explicit TPictureAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::Graphic) {}
};

QAccessibleInterface* PictureAccessibleFactory(const QString& className, QObject* object) {
    // Qt asks with the object's own class name first and then with those of its base classes, so a
    // type derived from TPictureBox matches too.
    if (className == QLatin1String(TPictureBox::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        // Owned by Qt's accessibility cache.
        return new TPictureAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

void HearPicturesAsPictures() {
    RunOnce([] { QAccessible::installFactory(PictureAccessibleFactory); });
}

} // namespace ui
