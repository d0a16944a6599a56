#include "editors/pixel/layer2image.h"

#include "model/nximage.h"
#include "model/palette.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kColourCount = 256;
constexpr QRgb kOpaqueBlack = 0xff000000;

// A colour table of exactly 256 entries: short tables are padded with opaque black, so that
// comparing or drawing the image never meets a missing entry.
QList<QRgb> fullTable(QList<QRgb> table)
{
    if (table.size() != kColourCount) {
        table.resize(kColourCount, kOpaqueBlack);
    }
    return table;
}

// The image as Indexed8 with a full table. A greyscale image (how an indexed PNG with a grey
// ramp table reads back) keeps its bytes as indices.
QImage toIndexed8(const QImage& image)
{
    if (image.isNull()) {
        return image;
    }
    QImage result;
    if (image.format() == QImage::Format_Indexed8) {
        result = image;
    } else if (image.format() == QImage::Format_Grayscale8) {
        result = NxImage::greyToIndexed(image);
        if (result.isNull()) {
            return result;
        }
        QList<QRgb> grey(kColourCount);
        for (int i = 0; i < kColourCount; ++i) {
            grey[i] = qRgb(i, i, i);
        }
        result.setColorTable(grey);
    } else {
        result = image.convertToFormat(QImage::Format_Indexed8);
    }
    if (!result.isNull() && result.colorCount() != kColourCount) {
        result.setColorTable(fullTable(result.colorTable()));
    }
    return result;
}

} // namespace

Layer2Image::Layer2Image(QSize size, QObject* parent)
    : QObject(parent)
    , m_image(size, QImage::Format_Indexed8)
{
    QList<QRgb> table(kColourCount, 0);
    table[0] = qRgba(0, 0, 0, 255);
    table[1] = qRgba(255, 255, 255, 255);
    m_image.setColorTable(table);
    m_image.fill(0);
}

void Layer2Image::setImage(const QImage& image)
{
    m_image = toIndexed8(image);
}

int Layer2Image::pixelIndex(QPoint p) const
{
    if (!m_image.rect().contains(p)) {
        return -1;
    }
    return m_image.constScanLine(p.y())[p.x()];
}

bool Layer2Image::sameIndices(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    if (a.format() != QImage::Format_Indexed8)
        return a == b;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width())) != 0)
            return false;
    }
    return true;
}

void Layer2Image::setPalette(QPointer<Palette> palette)
{
    m_palette = palette;
    m_image.setColorTable(fullTable(m_palette ? m_palette->colorTable() : QList<QRgb>()));
}

void Layer2Image::setInk(int index)
{
    if (validIndex(index)) {
        m_ink = index;
    }
}

void Layer2Image::setPaper(int index)
{
    if (validIndex(index)) {
        m_paper = index;
    }
}

void Layer2Image::setPixelChecked(int x, int y, int index)
{
    if (x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height() && validIndex(index)) {
        m_image.scanLine(y)[x] = uchar(index);
    }
}

void Layer2Image::plot(QPoint p, int colour)
{
    setPixelChecked(p.x(), p.y(), colour == -1 ? m_ink : colour);
}

void Layer2Image::erase(QPoint p)
{
    setPixelChecked(p.x(), p.y(), m_paper);
}

// Bresenham with a float error term; equal spans are x-major, and the same pixels come out
// whichever end the line starts from.
void Layer2Image::drawLine(QPoint a, QPoint b)
{
    const bool steep = std::abs(qint64(b.y()) - a.y()) > std::abs(qint64(b.x()) - a.x());
    if (steep) {
        a = a.transposed();
        b = b.transposed();
    }
    if (a.x() > b.x()) {
        std::swap(a, b);
    }
    const int ystep = a.y() < b.y() ? 1 : -1;
    const float dx = float(b.x()) - float(a.x());
    const float dy = std::abs(float(b.y()) - float(a.y()));
    float error = dx * 0.5f;
    int y = a.y();
    for (int x = a.x();; ++x) {
        if (steep) {
            setPixelChecked(y, x, m_ink);
        } else {
            setPixelChecked(x, y, m_ink);
        }
        error -= dy;
        if (error < 0) {
            y += ystep;
            error += dx;
        }
        if (x == b.x()) {
            break;
        }
    }
}

void Layer2Image::drawRect(QRect r)
{
    drawLine(r.topLeft(), r.topRight());
    drawLine(r.bottomLeft(), r.bottomRight());
    drawLine(r.topLeft(), r.bottomLeft());
    drawLine(r.topRight(), r.bottomRight());
}

void Layer2Image::fillRect(QRect r, int colour)
{
    if (!validIndex(colour)) {
        return;
    }
    const int left = std::max(r.left(), 0);
    const int right = std::min(r.right(), m_image.width() - 1);
    const int top = std::max(r.top(), 0);
    const int bottom = std::min(r.bottom(), m_image.height() - 1);
    if (left > right) {
        return;
    }
    for (int y = top; y <= bottom; ++y) {
        std::memset(m_image.scanLine(y) + left, colour, size_t(right - left + 1));
    }
}

// Zingl's integer ellipse rasteriser in 64-bit arithmetic, the ellipse bounded by r.
void Layer2Image::drawEllipse(QRect r)
{
    // Beyond this span the error terms would leave 64 bits; no editor gets near it.
    constexpr qint64 maxSpan = qint64(1) << 20;
    const qint64 a = qint64(r.right()) - r.left();
    const qint64 b = qint64(r.bottom()) - r.top();
    if (std::abs(a) > maxSpan || std::abs(b) > maxSpan) {
        return;
    }
    const qint64 w = m_image.width();
    const qint64 h = m_image.height();
    auto put = [&](qint64 x, qint64 y) {
        if (x >= 0 && y >= 0 && x < w && y < h) {
            setPixelChecked(int(x), int(y), m_ink);
        }
    };

    qint64 x0 = r.left();
    qint64 x1 = r.right();
    const qint64 b1 = b & 1;
    qint64 dx = 4 * (1 - a) * b * b;
    qint64 dy = 4 * (b1 + 1) * a * a;
    qint64 err = dx + dy + b1 * a * a;
    qint64 y0 = r.top() + (b + 1) / 2;
    qint64 y1 = y0 - b1;
    const qint64 A = 8 * a * a;
    const qint64 B = 8 * b * b;

    do {
        put(x1, y0);
        put(x0, y0);
        put(x0, y1);
        put(x1, y1);
        const qint64 e2 = 2 * err;
        if (e2 <= dy) {
            ++y0;
            --y1;
            dy += A;
            err += dy;
        }
        if (e2 >= dx || 2 * err > dy) {
            ++x0;
            --x1;
            dx += B;
            err += dx;
        }
    } while (x0 <= x1);

    // Flat ellipses: finish the tips.
    while (y0 - y1 <= b) {
        put(x0 - 1, y0);
        put(x1 + 1, y0);
        ++y0;
        put(x0 - 1, y1);
        put(x1 + 1, y1);
        --y1;
    }
}

void Layer2Image::floodFill(QPoint p, int colour)
{
    // An index the table cannot show would never be written, so the fill would not end.
    if (!validIndex(colour) || !m_image.rect().contains(p)) {
        return;
    }
    const int target = m_image.constScanLine(p.y())[p.x()];
    if (target == colour) {
        return;
    }
    const int w = m_image.width();
    const int h = m_image.height();
    const qsizetype bpl = m_image.bytesPerLine();
    uchar* bits = m_image.bits();

    // Last in, first out, neighbours pushed right, left, down, up. Each pixel is written as
    // it is pushed, so it stands on the stack once; the filled region is the same as when
    // writing at the pop, with a quarter of the stack traffic.
    std::vector<QPoint> stack;
    stack.reserve(size_t(w) + size_t(h));
    bits[p.y() * bpl + p.x()] = uchar(colour);
    stack.push_back(p);
    while (!stack.empty()) {
        const QPoint q = stack.back();
        stack.pop_back();
        const int x = q.x();
        const int y = q.y();
        uchar* line = bits + y * bpl;
        if (x + 1 < w && line[x + 1] == target) {
            line[x + 1] = uchar(colour);
            stack.emplace_back(x + 1, y);
        }
        if (x > 0 && line[x - 1] == target) {
            line[x - 1] = uchar(colour);
            stack.emplace_back(x - 1, y);
        }
        if (y + 1 < h && line[x + bpl] == target) {
            line[x + bpl] = uchar(colour);
            stack.emplace_back(x, y + 1);
        }
        if (y > 0 && line[x - bpl] == target) {
            line[x - bpl] = uchar(colour);
            stack.emplace_back(x, y - 1);
        }
    }
}

void Layer2Image::paste(QRect target, const QImage& source)
{
    const QImage src = toIndexed8(source);
    if (src.isNull()) {
        return;
    }
    // Clip to the image and to the source, so no pixel is read or written outside either.
    const qint64 left = target.left();
    const qint64 top = target.top();
    const qint64 x0 = std::max<qint64>(left, 0);
    const qint64 x1 =
        std::min<qint64>({target.right(), m_image.width() - 1, left + src.width() - 1});
    const qint64 y0 = std::max<qint64>(top, 0);
    const qint64 y1 =
        std::min<qint64>({target.bottom(), m_image.height() - 1, top + src.height() - 1});
    if (x0 > x1) {
        return;
    }
    for (qint64 y = y0; y <= y1; ++y) {
        std::memcpy(m_image.scanLine(int(y)) + x0, src.constScanLine(int(y - top)) + (x0 - left),
                    size_t(x1 - x0 + 1));
    }
}

void Layer2Image::remap(int offset)
{
    // Unsigned so that any offset wraps into a bank instead of overflowing.
    const int bank = int((unsigned(offset) - 1u) * 16u) & 0xF0;
    const int w = m_image.width();
    for (int y = 0; y < m_image.height(); ++y) {
        uchar* line = m_image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            line[x] = uchar((line[x] & 0x0F) | bank);
        }
    }
    m_ink = (m_ink & 0x0F) | bank;
    m_paper = (m_paper & 0x0F) | bank;
}

void Layer2Image::scrollUp()
{
    const int h = m_image.height();
    if (h < 2) {
        return;
    }
    const size_t w = size_t(m_image.width());
    std::vector<uchar> kept(m_image.constScanLine(0), m_image.constScanLine(0) + w);
    for (int y = 0; y < h - 1; ++y) {
        std::memcpy(m_image.scanLine(y), m_image.constScanLine(y + 1), w);
    }
    std::memcpy(m_image.scanLine(h - 1), kept.data(), w);
}

void Layer2Image::scrollDown()
{
    const int h = m_image.height();
    if (h < 2) {
        return;
    }
    const size_t w = size_t(m_image.width());
    std::vector<uchar> kept(m_image.constScanLine(h - 1), m_image.constScanLine(h - 1) + w);
    for (int y = h - 1; y > 0; --y) {
        std::memcpy(m_image.scanLine(y), m_image.constScanLine(y - 1), w);
    }
    std::memcpy(m_image.scanLine(0), kept.data(), w);
}

void Layer2Image::scrollLeft()
{
    const int w = m_image.width();
    if (w < 2) {
        return;
    }
    for (int y = 0; y < m_image.height(); ++y) {
        uchar* line = m_image.scanLine(y);
        const uchar kept = line[0];
        std::memmove(line, line + 1, size_t(w - 1));
        line[w - 1] = kept;
    }
}

void Layer2Image::scrollRight()
{
    const int w = m_image.width();
    if (w < 2) {
        return;
    }
    for (int y = 0; y < m_image.height(); ++y) {
        uchar* line = m_image.scanLine(y);
        const uchar kept = line[w - 1];
        std::memmove(line + 1, line, size_t(w - 1));
        line[0] = kept;
    }
}

void Layer2Image::transform(int degrees, bool flip, bool mirror)
{
    const int w = m_image.width();
    const int h = m_image.height();
    int turns = degrees > 0 ? (degrees - 1) / 90 + 1 : 0;
    if (w == h) {
        turns %= 4; // four quarter turns of a square change nothing
    }
    for (int t = 0; t < turns; ++t) {
        // Source (x, y) lands on (w - 1 - y, x); on a non-square image the copy keeps the
        // pixels that nothing lands on, and sources that would land outside are dropped.
        QImage turned = m_image.copy();
        uchar* dst = turned.bits();
        const qsizetype bpl = turned.bytesPerLine();
        for (int y = 0; y < std::min(w, h); ++y) {
            const int tx = w - 1 - y;
            const uchar* src = m_image.constScanLine(y);
            for (int x = 0; x < std::min(w, h); ++x) {
                dst[x * bpl + tx] = src[x];
            }
        }
        m_image = turned;
    }
    if (flip || mirror) {
        m_image = m_image.mirrored(mirror, flip);
    }
}
