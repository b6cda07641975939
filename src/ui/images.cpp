#include "ui/images.h"

#include <QString>

// The resource initialiser must be named outside any namespace.
static void initialiseToolbarResource() { Q_INIT_RESOURCE(toolbar); }

namespace orvantix::ui {

namespace {
constexpr int kImageCount = 28;
}

void registerImages() { initialiseToolbarResource(); }

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/program/orvantix-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QIcon toolbarImage(int image) {
    if (image < 1 || image > kImageCount) {
        return {};
    }
    // QIcon picks up the NN@2x.png file beside NN.png by itself.
    return QIcon(QStringLiteral(":/toolbar/%1.png").arg(image, 2, 10, QLatin1Char('0')));
}

}  // namespace orvantix::ui
