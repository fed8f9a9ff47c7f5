// Draws Burrowkeep's own pictures, typesets the user guides from tools/guides/*.html and synthesises the welcome
// sound. Usage: resource-maker <resources folder> <guides folder>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtMath>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The folder that Save, MakeGuide and MakeSound write into. main sets it from the first argument,
// which has to happen before any of them runs.
QString g_out;

// The shared palette. Outlines and gradient ends are derived from these with darker() and
// lighter(), whose factors are percentages: darker(130) divides the brightness by 1.3. Changing a
// colour here therefore shifts its derived shades as well.
const QColor Ink(58, 64, 74);
const QColor Leaf(46, 150, 92);
const QColor Earth(139, 94, 52);
const QColor Sky(48, 112, 214);
const QColor Amber(236, 160, 24);
const QColor Alarm(206, 48, 48);

// The format is passed explicitly, so the file suffix does not decide it. A failure is printed
// with its path and returned as false, which passes through Icon, Face or Backdrop to MakePictures
// and ends up in the exit code.
bool Save(const QImage& image, const QString& name)
{
    const QString path = QDir(g_out).filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A new QImage holds uninitialised pixels, so the fill must come before any drawing; otherwise
// noise would show wherever a symbol leaves the picture empty.
QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Render hints belong to one painter, so each new painter has to pass through here. Without
// antialiasing, slanted lines and fractional coordinates would come out jagged, most visibly in
// the 12 and 16 pixel icons.
void Prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// A round cap lengthens a line by half the pen width at both ends. End points therefore have to
// stay at least that far inside the picture, or the cap is cut off at its edge.
QPen Stroke(const QColor& colour, qreal width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// --- small symbols, drawn into a square box -------------------------------------------------------------------

using Symbol = std::function<void(QPainter&, const QRectF&)>;

// The arrow is built around the origin pointing up, then moved to the middle of the box and
// turned. QPainter turns clockwise, so 0 is up, 90 right, 180 down and 270 left. The save and
// restore pair keeps the transform, pen and brush from reaching whatever the caller draws next.
void Arrow(QPainter& p, const QRectF& r, qreal angle, const QColor& colour)
{
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    // Half the box width is the unit of the path. In a 16-pixel box s is 8: the tip lies 6.4 above
    // the centre, the head is 12 wide and the shaft 4.8.
    const qreal s = r.width() / 2;
    QPainterPath path;
    path.moveTo(0, -s * 0.8);
    path.lineTo(s * 0.75, s * 0.05);
    path.lineTo(s * 0.3, s * 0.05);
    path.lineTo(s * 0.3, s * 0.8);
    path.lineTo(-s * 0.3, s * 0.8);
    path.lineTo(-s * 0.3, s * 0.05);
    path.lineTo(-s * 0.75, s * 0.05);
    path.closeSubpath();
    p.setPen(Stroke(colour.darker(130), 0.8));
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

// Pen and margin are shares of the width. In a 16-pixel box the bars are 2.88 thick and run from
// 3.52 to 12.48, with the caps adding 1.44 at each end. The pen is not restored, so a caller that
// goes on drawing has to set its own.
void Plus(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(Stroke(colour, r.width() * 0.18));
    const qreal m = r.width() * 0.22;
    p.drawLine(QPointF(r.center().x(), r.top() + m), QPointF(r.center().x(), r.bottom() - m));
    p.drawLine(QPointF(r.left() + m, r.center().y()), QPointF(r.right() - m, r.center().y()));
}

// Margin and pen width equal those of Plus, so the two signs match when shown side by side; a
// change to one needs the same change in the other.
void Minus(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(Stroke(colour, r.width() * 0.18));
    const qreal m = r.width() * 0.22;
    p.drawLine(QPointF(r.left() + m, r.center().y()), QPointF(r.right() - m, r.center().y()));
}

// weight is the pen width as a share of the box width, so a caller can thicken the cross in a
// small box: 0.2 of a 10-pixel box gives 2 pixels, where the default gives 1.6. The margin is
// taken from the width and used on both axes, so the box need not be square.
void Cross(QPainter& p, const QRectF& r, const QColor& colour, qreal weight = 0.16)
{
    p.setPen(Stroke(colour, r.width() * weight));
    const qreal m = r.width() * 0.27;
    p.drawLine(r.topLeft() + QPointF(m, m), r.bottomRight() - QPointF(m, m));
    p.drawLine(QPointF(r.right() - m, r.top() + m), QPointF(r.left() + m, r.bottom() - m));
}

void Check(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(Stroke(colour, r.width() * 0.16));
    // One path instead of two lines, so that the elbow gets the pen's round join. The brush has to
    // be off: drawPath fills an open path as if it were closed, and a brush left by earlier
    // drawing would turn the tick into a triangle.
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.76);
    path.lineTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.26);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Magnifier(QPainter& p, const QRectF& r, const QColor& colour)
{
    const qreal s = r.width();
    p.setPen(Stroke(colour, s * 0.13));
    p.setBrush(QColor(255, 255, 255, 160));
    // The lens has its centre at 0.39 of the box and a radius of 0.25, so its rim on the diagonal
    // lies at 0.39 + 0.25 * 0.707, about 0.567. The handle starts at 0.57 to meet it; moving or
    // resizing the lens means moving that point too.
    p.drawEllipse(QRectF(r.left() + s * 0.14, r.top() + s * 0.14, s * 0.5, s * 0.5));
    p.setPen(Stroke(colour, s * 0.17));
    p.drawLine(QPointF(r.left() + s * 0.57, r.top() + s * 0.57), QPointF(r.left() + s * 0.84, r.top() + s * 0.84));
}

void Globe(QPainter& p, const QRectF& r, const QColor& colour)
{
    const QRectF g = r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12);
    // The gradient's centre is shifted up and left, which puts the highlight there and lets the
    // ball look round.
    QRadialGradient fill(g.center() - QPointF(g.width() * 0.2, g.height() * 0.2), g.width() * 0.7);
    fill.setColorAt(0, colour.lighter(170));
    fill.setColorAt(1, colour);
    p.setBrush(fill);
    // The lower limit keeps the outline visible in small boxes. In a 14-pixel box the globe is
    // 10.64 wide and 5 % of that is 0.53, so 0.8 is used; in a 240-pixel box the share gives about
    // 9.1.
    p.setPen(Stroke(colour.darker(140), std::max<qreal>(0.8, g.width() * 0.05)));
    p.drawEllipse(g);
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(QColor(255, 255, 255, 200), std::max<qreal>(0.7, g.width() * 0.04)));
    // Taking 30 % off each side leaves an ellipse 40 % as wide as the globe, which reads as a pair
    // of meridians around the straight middle one.
    p.drawEllipse(g.adjusted(g.width() * 0.3, 0, -g.width() * 0.3, 0));
    p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
    p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
    // Both arcs are the globe's outline moved by 45 % of its height, with the 140 degrees facing
    // the equator drawn. drawArc counts in sixteenths of a degree, anticlockwise from three
    // o'clock: 200 to 340 is the underside of the raised outline, 20 to 160 the top of the lowered
    // one.
    p.drawArc(g.adjusted(0, -g.height() * 0.45, 0, -g.height() * 0.45), 200 * 16, 140 * 16);
    p.drawArc(g.adjusted(0, g.height() * 0.45, 0, g.height() * 0.45), 20 * 16, 140 * 16);
}

// The product's mark: a green hill with the dark, arched entrance of a burrow.
void Burrow(QPainter& p, const QRectF& r)
{
    const qreal w = r.width();
    const qreal h = r.height();
    QPainterPath hill;
    hill.moveTo(r.left(), r.bottom());
    // The curve does not reach its control points. They lie at 5 % of the height, but the summit
    // is at 0.25 * 1 + 0.75 * 0.05, about 29 % from the top. The door starts at 45 %, so it stays
    // below the summit.
    hill.cubicTo(r.left() + w * 0.12, r.top() + h * 0.05, r.right() - w * 0.12, r.top() + h * 0.05, r.right(),
                 r.bottom());
    hill.closeSubpath();
    QLinearGradient grass(r.topLeft(), r.bottomLeft());
    grass.setColorAt(0, Leaf.lighter(135));
    grass.setColorAt(1, Leaf.darker(115));
    p.setPen(Stroke(Leaf.darker(150), std::max<qreal>(1.0, w * 0.02)));
    p.setBrush(grass);
    p.drawPath(hill);
    QPainterPath door;
    // The offset of 0.45 and the height of 0.55 add up to the full height, so the door stands on
    // the hill's base line. Changing one means changing the other.
    const QRectF d(r.left() + w * 0.34, r.top() + h * 0.45, w * 0.32, h * 0.55);
    door.moveTo(d.bottomLeft());
    door.lineTo(d.left(), d.top() + d.width() / 2);
    // The arc's box is a square as wide as the door, so the arch is a half circle. It starts at
    // 180 degrees, where the line before it ended, and the negative sweep takes it clockwise over
    // the top to the right-hand side.
    door.arcTo(QRectF(d.left(), d.top(), d.width(), d.width()), 180, -180);
    door.lineTo(d.bottomRight());
    door.closeSubpath();
    QLinearGradient dark(d.topLeft(), d.bottomLeft());
    dark.setColorAt(0, Earth.darker(190));
    dark.setColorAt(1, Earth.darker(260));
    p.setPen(Stroke(Earth.darker(120), std::max<qreal>(1.0, w * 0.025)));
    p.setBrush(dark);
    p.drawPath(door);
}

void Dots(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The dots are 1.6 diameters apart, so the row spans 4.2 diameters, or about 76 % of the box
    // width.
    const qreal d = r.width() * 0.18;
    for (int i = -1; i <= 1; ++i) {
        p.drawEllipse(QPointF(r.center().x() + i * d * 1.6, r.center().y()), d / 2, d / 2);
    }
}

void Letter(QPainter& p, const QRectF& r, const QString& text, bool bold, bool italic, bool underline,
            const QColor& colour)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    // The size is set in pixels, so the letter follows the box and not the screen's resolution: a
    // 16-pixel box gives 12.48, rounded to 12.
    font.setPixelSize(qRound(r.height() * 0.78));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// Drawing order makes the picture: the body covers the lower end of the upper sheet, and the lower
// sheet is then laid over the body. The box is taken as square, since every measure comes from its
// width.
void Printer(QPainter& p, const QRectF& r, const QColor& colour)
{
    const qreal s = r.width();
    p.setPen(Stroke(colour, s * 0.08));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + s * 0.28, r.top() + s * 0.12, s * 0.44, s * 0.3));
    p.setBrush(colour.lighter(160));
    p.drawRoundedRect(QRectF(r.left() + s * 0.12, r.top() + s * 0.38, s * 0.76, s * 0.32), s * 0.06, s * 0.06);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + s * 0.28, r.top() + s * 0.6, s * 0.44, s * 0.28));
}

void Power(QPainter& p, const QRectF& r, const QColor& colour)
{
    const qreal s = r.width();
    p.setPen(Stroke(colour, s * 0.14));
    p.setBrush(Qt::NoBrush);
    // The arc runs from 125 degrees over 290 to 415, which is 55 again. That leaves a gap of 70
    // degrees centred on the top, where the upright stroke goes through.
    p.drawArc(r.adjusted(s * 0.2, s * 0.22, -s * 0.2, -s * 0.18), 125 * 16, 290 * 16);
    p.drawLine(QPointF(r.center().x(), r.top() + s * 0.12), QPointF(r.center().x(), r.center().y()));
}

void Key(QPainter& p, const QRectF& r, const QColor& colour)
{
    const qreal s = r.width();
    p.setPen(Stroke(colour, s * 0.12));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(r.left() + s * 0.12, r.top() + s * 0.3, s * 0.34, s * 0.34));
    // The shaft lies at 0.47, the middle height of the ring (0.3 + 0.17), and starts at the ring's
    // right edge at 0.46. The two bits hang from it, so all of them move together.
    p.drawLine(QPointF(r.left() + s * 0.46, r.top() + s * 0.47), QPointF(r.right() - s * 0.1, r.top() + s * 0.47));
    p.drawLine(QPointF(r.right() - s * 0.2, r.top() + s * 0.47), QPointF(r.right() - s * 0.2, r.top() + s * 0.66));
    p.drawLine(QPointF(r.right() - s * 0.36, r.top() + s * 0.47), QPointF(r.right() - s * 0.36, r.top() + s * 0.6));
}

void Lines(QPainter& p, const QRectF& r, const QColor& colour)
{
    const qreal s = r.width();
    p.setPen(Stroke(colour, s * 0.12));
    for (int i = 0; i < 3; ++i) {
        // The three lines lie at 0.28, 0.50 and 0.72 of the box, evenly around its middle.
        const qreal y = r.top() + s * (0.28 + i * 0.22);
        p.drawLine(QPointF(r.left() + s * 0.18, y), QPointF(r.right() - s * 0.18, y));
    }
}

void Disk(QPainter& p, const QRectF& r, const QColor& colour)
{
    const qreal s = r.width();
    const QRectF body = r.adjusted(s * 0.14, s * 0.14, -s * 0.14, -s * 0.14);
    p.setPen(Stroke(colour.darker(140), s * 0.07));
    p.setBrush(colour);
    p.drawRoundedRect(body, s * 0.06, s * 0.06);
    // The shutter and the label are white areas laid over the body, so they have to come after it.
    // The pen is switched off, or they would get the body's dark outline.
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(body.left() + body.width() * 0.2, body.top(), body.width() * 0.6, body.height() * 0.38));
    p.drawRect(QRectF(body.left() + body.width() * 0.15, body.top() + body.height() * 0.58, body.width() * 0.7,
                      body.height() * 0.34));
}

void Reload(QPainter& p, const QRectF& r, const QColor& colour)
{
    const qreal s = r.width();
    p.setPen(Stroke(colour, s * 0.13));
    p.setBrush(Qt::NoBrush);
    const QRectF arc = r.adjusted(s * 0.2, s * 0.2, -s * 0.2, -s * 0.2);
    // The arc starts at 60 degrees and runs 270 anticlockwise to 330, leaving the right-hand
    // quarter open. The arrow head sits at the start of the arc.
    p.drawArc(arc, 60 * 16, 270 * 16);
    QPainterPath head;
    // The point on the arc at 60 degrees. The sine is subtracted because y grows downwards while
    // the angle is counted anticlockwise. The angle has to match the start of the arc above, or
    // the head comes loose from it.
    const QPointF tip(arc.center().x() + arc.width() / 2 * std::cos(qDegreesToRadians(60.0)),
                      arc.center().y() - arc.height() / 2 * std::sin(qDegreesToRadians(60.0)));
    head.moveTo(tip + QPointF(s * 0.2, s * 0.02));
    head.lineTo(tip + QPointF(-s * 0.06, -s * 0.16));
    head.lineTo(tip + QPointF(-s * 0.02, s * 0.16));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

// The page outline leaves out the top right corner, which is then drawn as a darker flap. Fold and
// pens follow the width, the text lines follow the height, so the box may be taller than it is
// wide. Pen and brush stay changed afterwards.
void Document(QPainter& p, const QRectF& r, const QColor& paper, const QColor& edge)
{
    const qreal w = r.width();
    const qreal fold = w * 0.28;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(Stroke(edge, std::max<qreal>(1.0, w * 0.04)));
    p.setBrush(paper);
    p.drawPath(page);
    // The flap is filled but left open, so its outline shows on the two sides inside the page; the
    // slanted side already has its line from the page's outline.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(paper.darker(112));
    p.drawPath(corner);
    p.setPen(Stroke(edge.lighter(150), std::max<qreal>(1.0, w * 0.035)));
    for (int i = 0; i < 4; ++i) {
        // The lines lie at 0.42, 0.55, 0.68 and 0.81 of the height, below the flap. The last one
        // stops 0.4 of the width from the right, like the end of a paragraph.
        const qreal y = r.top() + r.height() * (0.42 + i * 0.13);
        p.drawLine(QPointF(r.left() + w * 0.16, y), QPointF(r.right() - w * (i == 3 ? 0.4 : 0.16), y));
    }
}

// --- pictures ---------------------------------------------------------------------------------------------------

bool Icon(const QString& name, int size, const Symbol& draw)
{
    // The symbol gets the whole square as its box, and any margin is the symbol's own business.
    // The painter is ended before saving, so that drawing on the image is finished when it is
    // written.
    QImage image = Canvas(size, size);
    QPainter p(&image);
    Prepare(p);
    draw(p, QRectF(0, 0, size, size));
    p.end();
    return Save(image, name + QStringLiteral(".png"));
}

// A button face: a soft gradient with a fine edge, and the family's symbol in the caption's margin on the left.
bool Face(const QString& name, int width, int height, const QColor& tint, const Symbol& symbol, bool symbolOnly = false)
{
    QImage image = Canvas(width, height);
    QPainter p(&image);
    Prepare(p);
    const QRectF face(0.5, 0.5, width - 1, height - 1);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(0.5, QColor(244, 245, 247));
    gradient.setColorAt(1, QColor(222, 224, 228));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(face, 2.5, 2.5);
    if (!symbolOnly) {
        // A tinted tab behind the symbol, faded into the face.
        QLinearGradient tab(0, 0, 22, 0);
        // Both ends of the gradient have the same tint and differ in alpha, 70 against 0, so the
        // tab fades out without turning into another colour.
        QColor strong = tint;
        strong.setAlpha(70);
        QColor none = tint;
        none.setAlpha(0);
        tab.setColorAt(0, strong);
        tab.setColorAt(1, none);
        p.setBrush(tab);
        p.drawRoundedRect(QRectF(0.5, 0.5, 22, height - 1), 2.5, 2.5);
    }
    p.setPen(Stroke(QColor(255, 255, 255, 200), 1));
    p.drawLine(QPointF(2, 1), QPointF(width - 2, 1));
    // Three pixels stay free above and below. A 20-pixel face gives a symbol box of 14 and an
    // 18-pixel one of 12. Beside a caption the box starts at 4 and ends at 18, within the 22-pixel
    // tab; a 28-pixel face with a symbol alone has it centred at 7.
    const qreal box = height - 6;
    const QRectF symbolBox = symbolOnly ? QRectF((width - box) / 2, 3, box, box) : QRectF(4, 3, box, box);
    symbol(p, symbolBox);
    p.end();
    return Save(image, name + QStringLiteral(".png"));
}

// Opacity applies to each drawing step and not to the finished picture, so where shapes overlap
// the lower one shows through. The draw function gets the full rectangle and must not set an
// opacity of its own, which would replace this one.
bool Backdrop(const QString& name, int width, int height, const std::function<void(QPainter&, const QRectF&)>& draw,
              qreal opacity = 0.55)
{
    QImage image = Canvas(width, height);
    QPainter p(&image);
    Prepare(p);
    // Text runs over these pictures: they are drawn light.
    p.setOpacity(opacity);
    draw(p, QRectF(0, 0, width, height));
    p.end();
    return Save(image, name + QStringLiteral(".png"));
}

// Draws every icon, button face and backdrop. The results are joined with &=, which does not
// short-circuit, so a failed picture does not stop the ones after it, and a single failure is
// enough to return false.
bool MakePictures()
{
    bool ok = true;
    // Some of the drawings below use fixed coordinates instead of shares of the box. Those fit 16
    // pixels, so a change here would leave them small in a corner or cut off.
    const int small = 16;
    ok &= Icon(QStringLiteral("ArrowUp"), small, [](QPainter& p, const QRectF& r) { Arrow(p, r, 0, Sky); });
    ok &= Icon(QStringLiteral("ArrowDown"), small, [](QPainter& p, const QRectF& r) { Arrow(p, r, 180, Sky); });
    ok &= Icon(QStringLiteral("ArrowLeft"), small, [](QPainter& p, const QRectF& r) { Arrow(p, r, 270, Sky); });
    ok &= Icon(QStringLiteral("ArrowRight"), small, [](QPainter& p, const QRectF& r) { Arrow(p, r, 90, Sky); });
    ok &= Icon(QStringLiteral("NewProjectFile"), 64, [](QPainter& p, const QRectF& r) {
        // The sheet is 40 by 56 with room left at the lower right. The badge covers 34 to 62 and
        // the plus box 36 to 60, so both are centred on 48.
        Document(p, r.adjusted(10, 4, -14, -4), QColor(255, 255, 255), Ink);
        p.setPen(Qt::NoPen);
        p.setBrush(Leaf);
        p.drawEllipse(QRectF(34, 34, 28, 28));
        Plus(p, QRectF(36, 36, 24, 24), Qt::white);
    });
    ok &= Icon(QStringLiteral("OpenProjectFile"), 64, [](QPainter& p, const QRectF&) {
        QPainterPath back;
        back.addRoundedRect(QRectF(4, 14, 56, 42), 4, 4);
        p.setPen(Stroke(Earth.darker(130), 2));
        p.setBrush(QColor(226, 180, 96));
        p.drawPath(back);
        p.drawRoundedRect(QRectF(4, 9, 22, 10), 3, 3);
        // The sheet is drawn between the back and the front of the folder. It reaches down to 44
        // and the front begins at 26, so its lower part disappears behind the front; another order
        // would break that effect.
        Document(p, QRectF(16, 4, 32, 40), Qt::white, Ink);
        QPainterPath front;
        front.moveTo(4, 56);
        front.lineTo(12, 26);
        front.lineTo(62, 26);
        front.lineTo(58, 56);
        front.closeSubpath();
        QLinearGradient g(0, 26, 0, 56);
        g.setColorAt(0, QColor(250, 206, 120));
        g.setColorAt(1, QColor(232, 176, 80));
        p.setPen(Stroke(Earth.darker(130), 2));
        p.setBrush(g);
        p.drawPath(front);
    });
    ok &= Icon(QStringLiteral("ButtonPlus"), small, [](QPainter& p, const QRectF& r) { Plus(p, r, Leaf); });
    ok &= Icon(QStringLiteral("ButtonMinus"), small, [](QPainter& p, const QRectF& r) { Minus(p, r, Alarm); });
    ok &= Icon(QStringLiteral("ButtonClearTextColour"), small, [](QPainter& p, const QRectF& r) {
        Letter(p, r, QStringLiteral("A"), true, false, false, Ink);
        // The cross takes the 10 by 10 pixels at the lower right, over the letter, with a heavier
        // stroke so that it still reads at that size.
        Cross(p, r.adjusted(6, 6, 0, 0), Alarm, 0.2);
    });
    ok &= Icon(QStringLiteral("ButtonClone"), small, [](QPainter& p, const QRectF&) {
        p.setPen(Stroke(Ink, 1.2));
        p.setBrush(QColor(235, 240, 250));
        p.drawRect(QRectF(2.5, 2.5, 8, 9));
        // The second sheet lies 3 pixels further right and down and is opaque, so it hides part of
        // the first.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 5.5, 8, 9));
    });
    ok &= Icon(QStringLiteral("ButtonGreaterThan"), small, [](QPainter& p, const QRectF& r) {
        p.setPen(Stroke(Sky, 2.2));
        p.drawLine(QPointF(r.width() * 0.35, r.height() * 0.22), QPointF(r.width() * 0.68, r.height() * 0.5));
        p.drawLine(QPointF(r.width() * 0.68, r.height() * 0.5), QPointF(r.width() * 0.35, r.height() * 0.78));
    });
    ok &= Icon(QStringLiteral("ButtonNumberSign"), small, [](QPainter& p, const QRectF&) {
        p.setPen(Stroke(Ink, 1.4));
        p.drawLine(QPointF(6, 2.5), QPointF(5, 13.5));
        p.drawLine(QPointF(11, 2.5), QPointF(10, 13.5));
        p.drawLine(QPointF(2.5, 6), QPointF(13.5, 6));
        p.drawLine(QPointF(2.5, 10), QPointF(13.5, 10));
    });
    ok &= Icon(QStringLiteral("ButtonExecute"), small, [](QPainter& p, const QRectF&) {
        QPainterPath play;
        play.moveTo(4, 2.5);
        play.lineTo(13.5, 8);
        play.lineTo(4, 13.5);
        play.closeSubpath();
        p.setPen(Stroke(Leaf.darker(130), 1));
        p.setBrush(Leaf);
        p.drawPath(play);
    });
    ok &= Icon(QStringLiteral("ButtonThreeDots"), small, [](QPainter& p, const QRectF& r) { Dots(p, r, Ink); });
    ok &= Icon(QStringLiteral("ButtonResetRecord"), small, [](QPainter& p, const QRectF& r) { Reload(p, r, Amber); });
    ok &= Icon(QStringLiteral("ButtonSaveRecord"), small, [](QPainter& p, const QRectF& r) { Disk(p, r, Sky); });
    ok &= Icon(QStringLiteral("ButtonClearSearch"), small, [](QPainter& p, const QRectF& r) {
        Magnifier(p, r, Ink);
        // The box runs from 6 to 17, one pixel past the picture, but the strokes stay inside: they
        // end at 17 - 0.27 * 11, about 14, and half of the 2.4-pixel pen brings them to about
        // 15.2.
        Cross(p, r.adjusted(6, 6, 1, 1), Alarm, 0.22);
    });
    ok &= Icon(QStringLiteral("ButtonTextColour"), small, [](QPainter& p, const QRectF& r) {
        // The letter is raised by 2 pixels to make room for the colour bar, which fills the rows
        // from 13 to 16.
        Letter(p, r.adjusted(0, -2, 0, -2), QStringLiteral("A"), true, false, false, Ink);
        QLinearGradient rainbow(0, 0, r.width(), 0);
        rainbow.setColorAt(0, Alarm);
        rainbow.setColorAt(0.5, Leaf);
        rainbow.setColorAt(1, Sky);
        p.fillRect(QRectF(2, 13, 12, 3), rainbow);
    });
    ok &= Icon(QStringLiteral("ButtonTab"), small, [](QPainter& p, const QRectF&) {
        p.setPen(Stroke(Ink, 1.6));
        p.drawLine(QPointF(2, 8), QPointF(11, 8));
        p.drawLine(QPointF(8, 5), QPointF(11, 8));
        p.drawLine(QPointF(8, 11), QPointF(11, 8));
        p.drawLine(QPointF(13.5, 3.5), QPointF(13.5, 12.5));
    });
    ok &= Icon(QStringLiteral("ButtonTextStyleNormal"), small,
               [](QPainter& p, const QRectF& r) { Letter(p, r, QStringLiteral("A"), false, false, false, Ink); });
    ok &= Icon(QStringLiteral("ButtonTextStyleBold"), small,
               [](QPainter& p, const QRectF& r) { Letter(p, r, QStringLiteral("B"), true, false, false, Ink); });
    ok &= Icon(QStringLiteral("ButtonTextStyleUnderline"), small,
               [](QPainter& p, const QRectF& r) { Letter(p, r, QStringLiteral("U"), false, false, true, Ink); });
    ok &= Icon(QStringLiteral("ButtonTextStyleItalic"), small,
               [](QPainter& p, const QRectF& r) { Letter(p, r, QStringLiteral("I"), false, true, false, Ink); });
    ok &= Icon(QStringLiteral("ButtonClearSearchSmall"), 12, [](QPainter& p, const QRectF& r) { Cross(p, r, Alarm); });
    ok &= Icon(QStringLiteral("ButtonSearchSmall"), 12, [](QPainter& p, const QRectF& r) { Magnifier(p, r, Ink); });
    ok &= Icon(QStringLiteral("BWK Logo 1"), 128, [](QPainter& p, const QRectF& r) {
        QLinearGradient sky(0, 0, 0, r.height());
        sky.setColorAt(0, QColor(196, 224, 255));
        sky.setColorAt(1, QColor(236, 246, 255));
        p.setPen(Stroke(Sky.darker(120), 3));
        p.setBrush(sky);
        p.drawRoundedRect(r.adjusted(4, 4, -4, -4), 22, 22);
        p.save();
        QPainterPath clip;
        // The border is 3 wide around a rectangle inset by 4, so its inner edge lies at 5.5.
        // Clipping there keeps the hill, whose box reaches down to 124, from painting over the
        // border.
        clip.addRoundedRect(r.adjusted(5.5, 5.5, -5.5, -5.5), 20, 20);
        p.setClipPath(clip);
        Burrow(p, QRectF(8, 46, 112, 78));
        // Drops the clip again, so that the sun is drawn without it.
        p.restore();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 214, 90));
        p.drawEllipse(QPointF(92, 32), 12, 12);
    });

    // Button faces, each family with its tint and symbol.
    const auto symbolOf = [](std::function<void(QPainter&, const QRectF&)> f) {
        return f;
    };
    // One row of the table of button faces. The name is both the file name and the source of the
    // picture's size, so it has to end in the width and the height.
    struct FaceDesign
    {
        QString name;
        QColor tint;
        Symbol symbol;
        bool symbolOnly;
    };
    // Each symbol is shared by the faces of its family, whatever their size. They therefore have
    // to draw relative to the box they are given, which is 12 or 14 pixels high here.
    const Symbol action = symbolOf([](QPainter& p, const QRectF& r) { Disk(p, r, Sky); });
    const Symbol cancel = symbolOf([](QPainter& p, const QRectF& r) { Cross(p, r, QColor(120, 120, 120), 0.2); });
    const Symbol choice = symbolOf([](QPainter& p, const QRectF& r) { Arrow(p, r, 90, Sky); });
    const Symbol choice1 = symbolOf([](QPainter& p, const QRectF& r) { Check(p, r, Leaf); });
    const Symbol choice2 = symbolOf([](QPainter& p, const QRectF& r) { Arrow(p, r, 90, Amber); });
    const Symbol choice3 = symbolOf([](QPainter& p, const QRectF& r) { Arrow(p, r, 90, QColor(130, 130, 130)); });
    const Symbol general = symbolOf([](QPainter& p, const QRectF& r) { Dots(p, r, Ink); });
    const Symbol globe = symbolOf([](QPainter& p, const QRectF& r) { Globe(p, r, Sky); });
    const Symbol kevo =
        symbolOf([](QPainter& p, const QRectF& r) { Burrow(p, r.adjusted(0, r.height() * 0.2, 0, 0)); });
    const Symbol login = symbolOf([](QPainter& p, const QRectF& r) { Key(p, r, Amber.darker(120)); });
    const Symbol print = symbolOf([](QPainter& p, const QRectF& r) { Printer(p, r, Ink); });
    const Symbol question = symbolOf([](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(Sky);
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        QFont font(QStringLiteral("DejaVu Sans"));
        // In a 14-pixel box this is 9.8, rounded to 10 pixels.
        font.setPixelSize(qRound(r.height() * 0.7));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
    });
    const Symbol quit = symbolOf([](QPainter& p, const QRectF& r) { Power(p, r, Alarm); });
    const Symbol search = symbolOf([](QPainter& p, const QRectF& r) { Magnifier(p, r, Ink); });
    const Symbol tasks = symbolOf([](QPainter& p, const QRectF& r) { Lines(p, r, Ink); });
    // A new button needs just a row here. The last value, symbolOnly, drops the tinted tab and
    // centres the symbol, as for the 28-pixel faces without a caption.
    const QList<FaceDesign> faces = {
        {QStringLiteral("Button_Action_138x20"), Sky, action, false},
        {QStringLiteral("Button_Action_198x20"), Sky, action, false},
        {QStringLiteral("Button_Cancel_131x20"), QColor(150, 150, 150), cancel, false},
        {QStringLiteral("Button_Cancel_138x20"), QColor(150, 150, 150), cancel, false},
        {QStringLiteral("Button_Choice_98x18"), Sky, choice, false},
        {QStringLiteral("Button_Choice_198x20"), Sky, choice, false},
        {QStringLiteral("Button_Choice_410x20"), Sky, choice, false},
        {QStringLiteral("Button_Choice1_131x20"), Leaf, choice1, false},
        {QStringLiteral("Button_Choice1_265x20"), Leaf, choice1, false},
        {QStringLiteral("Button_Choice2_131x20"), Amber, choice2, false},
        {QStringLiteral("Button_Choice3_131x20"), QColor(150, 150, 150), choice3, false},
        {QStringLiteral("Button_General_103x20"), Ink, general, false},
        {QStringLiteral("Button_General_138x20"), Ink, general, false},
        {QStringLiteral("Button_General_158x20"), Ink, general, false},
        {QStringLiteral("Button_Globe_238x20"), Sky, globe, false},
        {QStringLiteral("Button_Globe_288x20"), Sky, globe, false},
        {QStringLiteral("Button_Kevo_238x20"), Leaf, kevo, false},
        {QStringLiteral("Button_Kevo_288x20"), Leaf, kevo, false},
        {QStringLiteral("Button_Login_258x20"), Amber, login, false},
        {QStringLiteral("Button_Print_138x20"), Ink, print, false},
        {QStringLiteral("Button_QuestionExclamationMark_238x20"), Sky, question, false},
        {QStringLiteral("Button_QuitApp_138x20"), Alarm, quit, false},
        {QStringLiteral("Button_QuitApp_258x20"), Alarm, quit, false},
        {QStringLiteral("Button_QuitApp_348x20"), Alarm, quit, false},
        {QStringLiteral("Button_Search_108x20"), Ink, search, false},
        {QStringLiteral("Button_Search_138x20"), Ink, search, false},
        {QStringLiteral("Button_TasksMenu_138x20"), Ink, tasks, false},
        {QStringLiteral("Button_ThreeDots_28x20"), Ink, general, true},
        {QStringLiteral("Button_XWithinFrame_28x20"), Alarm, symbolOf([](QPainter& p, const QRectF& r) {
             p.setPen(Stroke(QColor(120, 120, 120), 1));
             p.setBrush(Qt::NoBrush);
             p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
             Cross(p, r, Alarm, 0.16);
         }),
         true},
    };
    // Anchored at the end, so digits earlier in the name do not count: "Button_Choice1_131x20"
    // gives 131 and 20. A name without such an ending would give 0 by 0, an image that cannot be
    // saved, and the run would report failure.
    static const QRegularExpression sizeInName(QStringLiteral("_(\\d+)x(\\d+)$"));
    for (const FaceDesign& design : faces) {
        const QRegularExpressionMatch size = sizeInName.match(design.name);
        ok &= Face(design.name, size.captured(1).toInt(), size.captured(2).toInt(), design.tint, design.symbol,
                   design.symbolOnly);
    }

    // Dialogue backdrops.
    ok &= Backdrop(QStringLiteral("ExclamationMark_PallowenMedium_96x174"), 96, 174, [](QPainter& p, const QRectF& r) {
        QPainterPath drop;
        // The bar narrows from 52 pixels at the top to 24 at 120. The dot spans 131 to 165, which
        // leaves a gap below the bar and stays inside the height of 174.
        drop.moveTo(r.center().x() - 26, 14);
        drop.lineTo(r.center().x() + 26, 14);
        drop.lineTo(r.center().x() + 12, 120);
        drop.lineTo(r.center().x() - 12, 120);
        drop.closeSubpath();
        QLinearGradient g(0, 0, 0, r.height());
        g.setColorAt(0, Amber.lighter(120));
        g.setColorAt(1, Amber.darker(110));
        p.setPen(Stroke(Amber.darker(140), 3));
        p.setBrush(g);
        p.drawPath(drop);
        p.drawEllipse(QPointF(r.center().x(), 148), 17, 17);
    });
    ok &= Backdrop(QStringLiteral("SingleKevo_PallowenMedium_151x152"), 151, 152, [](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 214, 90));
        p.drawEllipse(QPointF(112, 36), 22, 22);
        // The hill is drawn after the sun, so it would cover the sun wherever the two meet. Its
        // base lies at 148, 4 pixels above the lower edge.
        Burrow(p, QRectF(6, 48, r.width() - 12, 100));
    });
    // Passes its own opacity of 0.38, which makes the red frame and cross paler than the backdrops
    // that use the default.
    ok &= Backdrop(
        QStringLiteral("XFrame_PallowenMedium_208x183"), 208, 183,
        [](QPainter& p, const QRectF& r) {
            const QRectF frame = r.adjusted(24, 12, -24, -12);
            p.setPen(Stroke(Alarm.darker(120), 6));
            p.setBrush(QColor(255, 236, 236));
            p.drawRoundedRect(frame, 18, 18);
            Cross(p, frame.adjusted(12, 4, -12, -4), Alarm, 0.12);
        },
        0.38);
    ok &= Backdrop(QStringLiteral("KevoGlobe_PallowenMedium_339x252"), 339, 252, [](QPainter& p, const QRectF& r) {
        // The globe is centred across the width and the hill is drawn over its lower part. Both
        // boxes end at 246, but the globe keeps a 12 % margin inside its own, so the hill's base
        // lies lower than the globe.
        Globe(p, QRectF(r.center().x() - 120, 6, 240, 240), Sky);
        Burrow(p, QRectF(r.center().x() - 70, 150, 140, 96));
    });
    return ok;
}

// --- guides -----------------------------------------------------------------------------------------------------

bool MakeGuide(const QString& source, const QString& target)
{
    // The source is opened before the writer is set up, so a missing guide returns early and
    // leaves the target untouched.
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(source));
        return false;
    }
    // The bytes are read as UTF-8 whatever the page itself declares, so the guides have to be
    // stored in that encoding.
    const QString html = QString::fromUtf8(file.readAll());
    QPdfWriter writer(QDir(g_out).filePath(target));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    // Page size, margins and resolution have to be set before printing, since they decide how the
    // text is broken into pages. At 300 dots per inch the 20 mm margins are about 236 dots.
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Burrowkeep"));
    writer.setTitle(target);
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    // The style sheet has to be in place before setHtml, because QTextDocument applies it while
    // the HTML is being read; set later, it would leave the headings and tables plain.
    document.setDefaultStyleSheet(QStringLiteral("h1 { color: #2e965c; } h2 { color: #3070d6; } "
                                                 "td, th { padding: 3px 8px; } th { background: #e8e8e8; }"));
    document.setHtml(html);
    document.print(&writer);
    // print() returns nothing, so the size of the file serves as the result. QFileInfo gives 0 for
    // a file that does not exist, which counts as a failure too.
    return QFileInfo(QDir(g_out).filePath(target)).size() > 0;
}

// --- sound ------------------------------------------------------------------------------------------------------

// A short two-note chime: soft sine tones with a gentle attack and decay, 16-bit mono PCM at 44.1 kHz.
bool MakeSound(const QString& target)
{
    const int rate = 44100;
    const double length = 1.1;
    // 44100 * 1.1 gives 48510 frames of two bytes each, so samples ends up with 97020 bytes.
    const int frames = static_cast<int>(rate * length);
    QByteArray samples;
    samples.reserve(frames * 2);
    // Start in seconds and frequency in hertz. The second note sets in after 0.18 s while the
    // first is still fading, so the two overlap.
    const struct
    {
        double start;
        double frequency;
    } notes[] = {{0.0, 659.25}, {0.18, 987.77}};
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double value = 0;
        for (const auto& note : notes) {
            // Time since this note began. Before that it adds nothing; without the check, the
            // exponential would grow for negative times.
            const double local = t - note.start;
            if (local < 0) {
                continue;
            }
            // The volume rises in a straight line over the first 10 ms, which avoids a click, and
            // falls off exponentially from the start. After one second it is down to about 1.5 %.
            const double envelope = std::min(1.0, local / 0.01) * std::exp(-local * 4.2);
            // The second sine is the octave above at a quarter of the strength, so one note never
            // exceeds 1.25.
            value += envelope *
                     (std::sin(2 * M_PI * note.frequency * local) + 0.25 * std::sin(4 * M_PI * note.frequency * local));
        }
        // Two notes of at most 1.25 each, scaled by 0.32, stay within 0.8. The clamp matters once
        // notes or volume are raised: a value beyond the range of qint16 would not convert
        // properly.
        const qint16 sample = static_cast<qint16>(std::clamp(value * 0.32, -1.0, 1.0) * 32767);
        // Low byte first, as WAV expects. These bytes are written raw later, so the stream's byte
        // order does not touch them.
        samples.append(static_cast<char>(sample & 0xff));
        samples.append(static_cast<char>((sample >> 8) & 0xff));
    }
    QFile file(QDir(g_out).filePath(target));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QDataStream out(&file);
    // QDataStream writes big-endian by default, and the numbers in a WAV header are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    // writeRawData puts out just the four characters; the stream's << for a string would add a
    // length in front and spoil the header.
    out.writeRawData("RIFF", 4);
    // Counts everything after this field: 36 bytes of header and the samples, here 97056.
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    // In order: size of the format block, PCM, one channel, frames per second, bytes per second
    // (88200), bytes per frame, bits per sample. Going to stereo or another sample width means
    // changing several of these together.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), static_cast<int>(samples.size()));
    return out.status() == QDataStream::Ok;
}

} // namespace

// Makes the pictures, both guides and the sound in one run. The exit code is 0 when everything was
// written, 1 when a step failed and 2 for wrong arguments.
int main(int argc, char** argv)
{
    // Fonts and text drawing need the application object first. Its constructor also takes Qt's
    // own options, such as -platform, out of argc and argv, which is why the arguments are counted
    // after it.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: resource-maker <resources folder> <guides folder>\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    const QDir guides(QString::fromLocal8Bit(argv[2]));
    // Creates the folder with its parents where needed, since the steps below open files in it
    // without making it themselves.
    QDir().mkpath(g_out);
    // As in MakePictures, &= lets the later steps run after a failure, so one run shows more than
    // the first problem.
    bool ok = MakePictures();
    ok &= MakeGuide(guides.filePath(QStringLiteral("UserGuide_english.html")), QStringLiteral("UserGuide_english.pdf"));
    ok &= MakeGuide(guides.filePath(QStringLiteral("UserGuide_deutsch.html")), QStringLiteral("UserGuide_deutsch.pdf"));
    ok &= MakeSound(QStringLiteral("WelcomeSound.wav"));
    return ok ? 0 : 1;
}
