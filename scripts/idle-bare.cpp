// The baseline for scripts/idle-cost: a bare Qt Widgets window of the game window's size,
// built by that script alone (it links only Qt6::Widgets and is not part of the CMake build).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setCentralWidget(new QLabel(QStringLiteral("Bare window"), &window));
    window.resize(776, 548);
    window.show();
    return app.exec();
}
