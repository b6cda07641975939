#include "ui/toolbar_images.h"

#include <QString>

// The resource initialiser must be named outside any namespace.
static void initialiseToolbarResource() { Q_INIT_RESOURCE(toolbar); }

namespace orvantix::ui {

namespace {
constexpr int kImageCount = 28;
}

void registerToolbarImages() { initialiseToolbarResource(); }

QIcon toolbarImage(int image) {
    if (image < 1 || image > kImageCount) {
        return {};
    }
    // QIcon picks up the NN@2x.png file beside NN.png by itself.
    return QIcon(QStringLiteral(":/toolbar/%1.png").arg(image, 2, 10, QLatin1Char('0')));
}

}  // namespace orvantix::ui
