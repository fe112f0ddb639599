// The colour that most of an image is drawn in, counted in a small open
// hash table of the image's colours.
#include "GraphicsQt.h"

#include <cstddef>
#include <vector>

namespace {

// The counts of an image's colours: few colours, looked up often, so an open
// table of their own, grown as they come.
class TColorCounts
{
public:
    // Adds n to the colour's count and returns the new count.
    int Add(QRgb color, int n)
    {
        if ((used_ + 1) * 2 > slots_.size())
            grow();
        TSlot &slot = find(slots_, color);
        if (slot.Count == 0) {
            slot.Color = color;
            ++used_;
        }
        return slot.Count += n;
    }

private:
    struct TSlot
    {
        QRgb Color = 0;
        int Count = 0;
    };

    static TSlot &find(std::vector<TSlot> &table, QRgb color)
    {
        const std::size_t mask = table.size() - 1;
        for (std::size_t i = (color * 2654435761u) & mask;; i = (i + 1) & mask)
            if (table[i].Count == 0 || table[i].Color == color)
                return table[i];
    }

    void grow()
    {
        std::vector<TSlot> larger(slots_.size() * 2);
        for (const TSlot &slot : slots_)
            if (slot.Count > 0)
                find(larger, slot.Color) = slot;
        slots_.swap(larger);
    }

    std::vector<TSlot> slots_ = std::vector<TSlot>(64);
    std::size_t used_ = 0;
};

} // namespace

QColor CommonestColor(const QImage &image)
{
    // The pixels as QImage::pixel gives them, read a scan line at a time.
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    const bool direct = premultiplied || image.format() == QImage::Format_ARGB32
                        || image.format() == QImage::Format_RGB32;
    TColorCounts counts;
    QRgb commonest = 0;
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = direct ? reinterpret_cast<const QRgb *>(image.constScanLine(y)) : nullptr;
        auto pixel = [&](int x) {
            const QRgb p = !direct ? image.pixel(x, y) : premultiplied ? qUnpremultiply(line[x]) : line[x];
            return p | 0xFF000000u;
        };
        // A run of one colour is counted at once: no other colour's count
        // changes within it, so the colour that gets to the most first is
        // the same as when each pixel is counted on its own.
        for (int x = 0; x < image.width();) {
            const QRgb color = pixel(x);
            int run = 1;
            while (x + run < image.width() && pixel(x + run) == color)
                ++run;
            if (const int count = counts.Add(color, run); count > most) {
                most = count;
                commonest = color;
            }
            x += run;
        }
    }
    return QColor::fromRgb(commonest);
}
