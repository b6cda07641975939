#include "ui/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    orvantix::ui::MainWindow window;
    window.show();
    return application.exec();
}
