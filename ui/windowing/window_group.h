#pragma once

// Minimising the main window minimises the whole program: the open pages go with it, and
// restoring the main window brings back exactly those pages, in their stacking order, with
// the main window in front and active. A page the pupil minimised alone is left alone.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace app {

class TWindowGroupMinimiser : public QObject {
public:
    explicit TWindowGroupMinimiser(QWidget& mainWindow);

    // Takes a page into the group; it goes below every page already activated, since it has
    // never been activated itself.
    void addPage(QWidget& page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void minimisePages();
    void restorePages();
    void noteActivated(QWidget* page);

    QWidget& mainWindow_;
    std::vector<QPointer<QWidget>> bottomToTop_; // pages, the last activated last
    std::vector<QPointer<QWidget>> minimisedWithMain_;
};

} // namespace app
