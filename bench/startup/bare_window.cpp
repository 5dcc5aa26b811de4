// The floor of the start-up benchmark: a bare Qt widget program that shows
// one window of the player's size and waits.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(320, 545);
    window.show();
    return app.exec();
}
