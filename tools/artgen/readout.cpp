// The read-out pictures: pale cyan text on key green, exactly two colours and
// no anti-aliasing, so the green key turns the background into holes.
#include <cstddef>
#include <string>

#include "canvas.h"
#include "font.h"
#include "pictures.h"

namespace {
const Rgb kKeyGreen = {0, 255, 0};
const Rgb kInk = {165, 241, 239};
constexpr int kPitch = 20;  // texels from one text line to the next

std::string Digits(Random& random, int count, bool hex = false) {
    const char* alphabet = hex ? "0123456789ABCDEF" : "0123456789";
    std::string s;
    for (int i = 0; i < count; ++i) s += alphabet[random.Int(0, hex ? 15 : 9)];
    return s;
}

std::string PadLeft(const std::string& s, size_t width) { return s.size() >= width ? s : std::string(width - s.size(), ' ') + s; }

// A dotted rule 2 texels high, centred in its text line.
void DottedRule(Canvas& canvas, int x, int y, int width) {
    for (int dx = 0; dx + 1 < width; dx += 4) canvas.FillRect(x + dx, y + 5, x + dx + 1, y + 6, kInk);
}

// One read-out block: a label, rules, register values, number columns, lines
// of zeros and a percentage, in an order picked by the seed. Returns the y
// below the last line.
int DrawBlock(Canvas& canvas, int x, int y, int lines, int chars, uint64_t seed, int zerolines = 1) {
    Random random(seed);
    static const char* kPrograms[] = {"CORE.MON", "NETSCAN", "VRL-KERNEL", "DATAPUMP", "SYS.LOG"};
    static const char* kRegisters[] = {"AX", "BX", "CX", "DX", "SP", "PC", "IX"};
    const int width = chars * kReadoutFont.advance;
    int line = 0;
    bool zeros = false;  // one run of zeros a block
    auto text = [&](const std::string& s) {
        if (line < lines) DrawText(canvas, kReadoutFont, x, y + kPitch * line, s, kInk);
        ++line;
    };
    text(std::string("PROG ") + kPrograms[random.Int(0, 4)]);
    DottedRule(canvas, x, y + kPitch * line++, width);
    for (int r = random.Int(0, 2); line < lines;) {
        switch (random.Int(0, 5)) {
            case 0:
                text(std::string(kRegisters[r++ % 7]) + "  " + Digits(random, 8, true));
                break;
            case 1:
                text(PadLeft(Digits(random, random.Int(1, 6)), 7) + PadLeft(Digits(random, random.Int(1, 12)), size_t(chars - 7)));
                break;
            case 2:
                if (zeros) break;
                zeros = true;
                for (int z = 0; z < zerolines; ++z) text(std::string(size_t(chars), '0'));
                break;
            case 3:
                DottedRule(canvas, x, y + kPitch * line++, width);
                break;
            case 4:
                text("LOAD " + PadLeft(std::to_string(random.Int(10, 99)) + "." + Digits(random, 1) + "%", size_t(chars - 5)));
                break;
            default:
                text(PadLeft(Digits(random, random.Int(4, 12)), size_t(chars)));
                break;
        }
    }
    return y + kPitch * lines;
}

// A number in a thin rectangle, as on a panel meter.
void FramedNumber(Canvas& canvas, int x, int y, const std::string& number) {
    const int w = 190, h = 42;
    canvas.FillRect(x, y, x + w - 1, y, kInk);
    canvas.FillRect(x, y + h - 1, x + w - 1, y + h - 1, kInk);
    canvas.FillRect(x, y, x, y + h - 1, kInk);
    canvas.FillRect(x + w - 1, y, x + w - 1, y + h - 1, kInk);
    const int tw = TextWidth(kReadoutFont, number);
    DrawText(canvas, kReadoutFont, x + (w - tw) / 2, y + (h - kReadoutFont.Height()) / 2, number, kInk);
}
}  // namespace

Bytes DrawReadout1() {
    Canvas canvas(512, 512, kKeyGreen);
    // One block in each 256 x 256 quarter; the left ones start further in.
    const int tops[4] = {17, 33, 25, 13};
    for (int q = 0; q < 4; ++q) {
        const int qx = (q % 2) * 256, qy = (q / 2) * 256;
        const int left = qx + (qx == 0 ? 24 : 10);
        DrawBlock(canvas, left, qy + tops[q], 11, qx == 0 ? 18 : 19, 100 + uint64_t(q));
    }
    return canvas.Bytes();
}

Bytes DrawReadout2() {
    Canvas canvas(512, 512, kKeyGreen);
    FramedNumber(canvas, 20, 24, "004711893");
    DrawBlock(canvas, 24, 120, 19, 18, 200, 5);
    DrawBlock(canvas, 266, 20, 20, 19, 201, 5);
    FramedNumber(canvas, 302, 450, "7730215");
    return canvas.Bytes();
}

Bytes LeftHalf(const Bytes& rgb, int width, int height) {
    Bytes half;
    half.reserve(size_t(width / 2) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const auto row = rgb.begin() + std::ptrdiff_t(y) * width * 3;
        half.insert(half.end(), row, row + std::ptrdiff_t(width / 2) * 3);
    }
    return half;
}

Bytes DrawGarbageMenu() {
    static const char* kLabels[25] = {
        "BUDGETS", "RESEARCH", "REPORTS", "SHIPPING", "PERSONNEL", "PAYROLL", "MARKETING",
        "LEGAL", "ACCOUNTS", "INVENTORY", "CONTRACTS", "SALES", "PURCHASING", "ARCHIVES",
        "MEMOS", "TAXES", "INVOICES", "SECURITY", "PROJECTS", "FORECASTS", "EXPENSES",
        "CLIENTS", "MINUTES", "PATENTS", "STRATEGY"};
    Canvas canvas(512, 1024, kKeyGreen);
    for (int i = 0; i < 25; ++i) {
        // The first label's glyphs fill rows 12 to 26, the last's 995 to 1009.
        const int top = 12 + (i * 983 + 12) / 24;
        const std::string label = kLabels[i];
        DrawText(canvas, kMenuFont, 460 - TextWidth(kMenuFont, label), top, label, kInk);
        // A small right-pointing triangle, 8 texels wide, as in a file menu.
        for (int c = 0; c < 8; ++c) canvas.FillRect(472 + c, top + c, 472 + c, top + 14 - c, kInk);
    }
    return canvas.Bytes();
}
