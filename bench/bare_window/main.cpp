// The least that a window costs a program: Qt's start, its fonts, and one window with a line of
// text on the screen. Where an argument names a file, it leaves that file once the window is
// shown. It runs until it is ended.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc > 2) return 2;
  QLabel window(QStringLiteral("Kavolt"));
  window.resize(640, 480);
  window.show();
  // As the application runs its start-up script: once the event loop has begun.
  if (argc == 2) {
    QTimer::singleShot(0, [file = QString::fromLocal8Bit(argv[1])] {
      QFile marker(file);
      if (marker.open(QIODevice::WriteOnly)) marker.write("shown\n");
    });
  }
  return QApplication::exec();
}
