/*
 * Repairs values read from the configuration and dialog data files. Each out-of-range value is
 * replaced by the matching field of a default-constructed Configuration or DialogValues, not by
 * the nearest bound. Single fields go through keepWithin(), keepSwitch() or keepNamePart(), and
 * two further checks span several fields: the window rectangle and the one-of-four colour
 * switches.
 */
#include "files/values_in_range.h"

#include "files/batch_naming.h"
#include "files/text_fields.h"

#include <algorithm>

namespace orvantix::files {
namespace {

constexpr double kLowestDotsPerInch = 30.0;
constexpr double kHighestDotsPerInch = 999.99;
constexpr int kLargestCustomPrintSize = 999;
constexpr int kLargestCustomPictureSize = 99999;
constexpr long long kSmallestWindowWidth = 200;
constexpr long long kSmallestWindowHeight = 150;

// Bounds are inclusive and the fallback is the default: a JPEG quality of 150 becomes the default,
// not 100.
template <typename Value>
void keepWithin(Value& value, Value lowest, Value highest, Value fallback) {
    // Written so that a NaN, which compares false, falls back too.
    if (!(value >= lowest && value <= highest)) value = fallback;
}

void keepNamePart(std::string& text, const std::string& fallback) {
    // The check runs on what batchText() makes of the text, but a passing text is kept as stored,
    // while a failing one is replaced whole.
    const std::string used = batchText(text);
    if (used.empty() || !fitsInFileName(used)) text = fallback;
}

void keepSwitch(int& value, int fallback) { keepWithin(value, 0, 1, fallback); }

}  // namespace

Configuration configurationInRange(Configuration c) {
    const Configuration defaults;
    keepWithin(c.jpegQuality, 1, 100, defaults.jpegQuality);
    keepWithin(c.printingResolution, kLowestDotsPerInch, kHighestDotsPerInch,
               defaults.printingResolution);
    // An all-blank suffix passes, since fitsInFileName() refuses only separators and control
    // characters.
    for (auto suffix : {&Configuration::saveSuffix, &Configuration::suffix3x5,
                        &Configuration::suffix4x6, &Configuration::customPrintSuffix})
        if (!fitsInFileName(c.*suffix)) c.*suffix = defaults.*suffix;
    keepSwitch(c.matchPrinterResolution, defaults.matchPrinterResolution);
    keepWithin(c.customPrintWidth, 1, kLargestCustomPrintSize, defaults.customPrintWidth);
    keepWithin(c.customPrintHeight, 1, kLargestCustomPrintSize, defaults.customPrintHeight);

    // An inverted or tiny rectangle would give an invisible or unusable window. Measured in
    // 64 bits: the stored numbers may be any int.
    WindowPlacement& p = c.placement;
    // A left of 100 and a right of 50 give a width of -50, so the default rectangle comes back;
    // only the four normal-rectangle fields are reset.
    const long long width = static_cast<long long>(p.normalRight) - p.normalLeft;
    const long long height = static_cast<long long>(p.normalBottom) - p.normalTop;
    if (width < kSmallestWindowWidth || height < kSmallestWindowHeight) {
        p.normalLeft = defaults.placement.normalLeft;
        p.normalTop = defaults.placement.normalTop;
        p.normalRight = defaults.placement.normalRight;
        p.normalBottom = defaults.placement.normalBottom;
    }
    return c;
}

DialogValues dialogValuesInRange(DialogValues v) {
    const DialogValues defaults;
    ResizeDialogValues& r = v.resize;
    const ResizeDialogValues& rd = defaults.resize;
    keepWithin(r.method, 1, 2, rd.method);
    keepWithin(r.sizeMode, 0, 2, rd.sizeMode);
    keepWithin(r.rectangleChoice, 1, 4, rd.rectangleChoice);
    keepWithin(r.customWidth, 1, kLargestCustomPictureSize, rd.customWidth);
    keepWithin(r.customHeight, 1, kLargestCustomPictureSize, rd.customHeight);
    keepWithin(r.percent, 1, 100, rd.percent);

    BatchValues& b = v.batch;
    const BatchValues& bd = defaults.batch;
    keepWithin(b.method, 1, 2, bd.method);
    // The batch refuses size mode 0, which the resize dialog allows.
    keepWithin(b.sizeMode, 1, 2, bd.sizeMode);
    keepWithin(b.rectangleChoice, 1, 4, bd.rectangleChoice);
    keepWithin(b.customWidth, 1, kLargestCustomPictureSize, bd.customWidth);
    keepWithin(b.customHeight, 1, kLargestCustomPictureSize, bd.customHeight);
    keepWithin(b.percent, 1, 100, bd.percent);
    keepSwitch(b.destinationType, bd.destinationType);
    keepSwitch(b.overwrite, bd.overwrite);
    keepSwitch(b.createSubfolder, bd.createSubfolder);
    keepSwitch(b.usePrefix, bd.usePrefix);
    keepSwitch(b.useSuffix, bd.useSuffix);
    keepNamePart(b.prefix, bd.prefix);
    keepNamePart(b.suffix, bd.suffix);
    keepNamePart(b.subfolderName, bd.subfolderName);

    ManualBalanceSwitches& s = v.balance;
    const ManualBalanceSwitches& sd = defaults.balance;
    // A colour switch outside 0 or 1 first falls to 0, not to its default. After that, red 1 with
    // blue 5 gives a sum of 1 and passes, while two switches on, or none, restore all four
    // defaults.
    for (int* value : {&s.blackAndWhite, &s.red, &s.green, &s.blue}) keepSwitch(*value, 0);
    keepSwitch(s.showAll, sd.showAll);
    if (s.blackAndWhite + s.red + s.green + s.blue != 1) {
        s.blackAndWhite = sd.blackAndWhite;
        s.red = sd.red;
        s.green = sd.green;
        s.blue = sd.blue;
    }
    return v;
}

}  // namespace orvantix::files
