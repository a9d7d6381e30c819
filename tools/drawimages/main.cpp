// zev-drawimages: draws the program's embedded images (backgrounds, button
// faces, logo, window icon, Wi-Fi signal levels) into a folder. The images in
// resources/images were made with it; run it again after changing a drawing:
//
//   zev-drawimages resources/images
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

const QColor kDeepBlue(18, 52, 96);
const QColor kBlue(36, 98, 168);
const QColor kLightBlue(120, 178, 230);
const QColor kOrange(240, 150, 40);

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// The start screen's background: a deep blue field with a lighter band, like
// the face of the instrument.
QImage Background()
{
    QImage image = Canvas(1024, 600);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 600);
    g.setColorAt(0.0, kDeepBlue);
    g.setColorAt(0.55, kBlue);
    g.setColorAt(1.0, kDeepBlue.darker(130));
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 28), 2));
    for (int x = -600; x < 1024; x += 48)
        p.drawLine(x, 600, x + 600, 0);
    return image;
}

// Behind the big buttons: a faint, almost transparent wash.
QImage ButtonBackground()
{
    QImage image = Canvas(64, 64);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(255, 255, 255, 18));
    return image;
}

// A big button's face: a rounded panel with an arrow pointing right (arrow.png)
// or left (arrow2.png); the style sheet stretches it over the whole button.
QImage ButtonFace(bool pointsLeft)
{
    const int w = 480, h = 200;
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel(8, 8, w - 16, h - 16);
    QLinearGradient g(0, panel.top(), 0, panel.bottom());
    g.setColorAt(0.0, kLightBlue);
    g.setColorAt(1.0, kBlue);
    p.setPen(QPen(QColor(255, 255, 255, 200), 4));
    p.setBrush(g);
    p.drawRoundedRect(panel, 28, 28);

    QPainterPath arrow;
    const qreal cy = h / 2.0;
    if (pointsLeft) {
        arrow.moveTo(22, cy);
        arrow.lineTo(50, cy - 26);
        arrow.lineTo(50, cy + 26);
    } else {
        arrow.moveTo(w - 22, cy);
        arrow.lineTo(w - 50, cy - 26);
        arrow.lineTo(w - 50, cy + 26);
    }
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawPath(arrow);
    return image;
}

// The maker's mark: a pile under a load arrow beside the letters "VKT".
QImage Logo(int w, int h)
{
    QImage image = Canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = h / 60.0;
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    QPainterPath down;
    down.moveTo(30 * s, 44 * s);
    down.lineTo(16 * s, 26 * s);
    down.lineTo(25 * s, 26 * s);
    down.lineTo(25 * s, 6 * s);
    down.lineTo(35 * s, 6 * s);
    down.lineTo(35 * s, 26 * s);
    down.lineTo(44 * s, 26 * s);
    down.closeSubpath();
    p.drawPath(down);
    p.setBrush(kBlue);
    p.drawRect(QRectF(22 * s, 46 * s, 16 * s, 12 * s));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(34 * s));
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRectF(52 * s, 0, w - 52 * s, h), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("VKT"));
    return image;
}

// The window icon: the load arrow on a blue disc.
QImage Icon()
{
    QImage image = Canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(12, 10, 22);
    g.setColorAt(0, kLightBlue);
    g.setColorAt(1, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, 30, 30));
    QPainterPath down;
    down.moveTo(16, 27);
    down.lineTo(8, 16);
    down.lineTo(13, 16);
    down.lineTo(13, 5);
    down.lineTo(19, 5);
    down.lineTo(19, 16);
    down.lineTo(24, 16);
    down.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(down);
    return image;
}

// Wi-Fi signal level 0 (no bar lit) to 5 (all five lit).
QImage WifiSignal(int level)
{
    QImage image = Canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int bar = 0; bar < 5; ++bar) {
        const qreal h = 6 + bar * 5.5;
        const QRectF r(2 + bar * 6, 30 - h, 4.5, h);
        p.setPen(Qt::NoPen);
        p.setBrush(bar < level ? QColor(40, 160, 60) : QColor(190, 190, 190));
        p.drawRoundedRect(r, 1, 1);
    }
    return image;
}

bool Save(const QImage& image, const QString& path, const char* format = "PNG")
{
    if (image.save(path, format))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zev-drawimages FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path()))
        return 1;
    bool ok = Save(Background(), dir.filePath("bg.png"));
    ok = Save(ButtonBackground(), dir.filePath("bg2.png")) && ok;
    ok = Save(ButtonFace(false), dir.filePath("arrow.png")) && ok;
    ok = Save(ButtonFace(true), dir.filePath("arrow2.png")) && ok;
    ok = Save(Logo(180, 60), dir.filePath("logo.png")) && ok;
    ok = Save(Logo(240, 80), dir.filePath("logoset.png")) && ok;
    ok = Save(Icon(), dir.filePath("icon.ico"), "ICO") && ok;
    for (int level = 0; level <= 5; ++level)
        ok = Save(WifiSignal(level), dir.filePath(QStringLiteral("WifiSignal_%1.png").arg(level))) && ok;
    return ok ? 0 : 1;
}
