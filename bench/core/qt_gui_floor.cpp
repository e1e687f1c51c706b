// The least a process that draws with Qt Gui pays: it loads Qt Gui and its libraries, makes
// one picture and exits. The one-render benchmark prints its time beside ImageMagick's, as the
// floor under any render that goes through Qt.

#include <QImage>

int main() {
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(0);
    return picture.pixel(0, 0) == 0xff000000 ? 0 : 1;
}
