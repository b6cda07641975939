/*
 * Turns one command-line option into an Operation closure that edits a picture in place.
 * parseOperation splits the option at its first '=' and picks a builder by the name and by whether
 * a value follows. Each builder checks the value with integers() and range tests, reports bad
 * input through `error`, and captures the parsed numbers in a lambda. Checks that need the
 * picture's size, such as the red-eye point and the crop rectangle, wait until the lambda runs and
 * come back as its failure string. Kernels that cannot fail are wrapped by always(), which passes
 * a NullProgress and returns an empty string.
 */
#include "cli/operations.h"

#include "document/progress.h"
#include "enhance/balance/auto_balance.h"
#include "enhance/noise/auto_noise_reduction.h"
#include "enhance/grey_sepia/grey_sepia.h"
#include "enhance/histogram/histogram.h"
#include "enhance/balance/manual_balance.h"
#include "enhance/noise/manual_noise_session.h"
#include "enhance/red_eye/red_eye_correction.h"
#include "geometry/picture_transform.h"

#include <array>
#include <charconv>
#include <new>
#include <string>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvantix::cli {

const char* const kOperationsUsage = R"(  --auto-balance            stretch the brightness between its cut levels
  --grey, --sepia           black and white, or sepia
  --auto-noise              automatic noise reduction
  --manual-noise=P[,P...]   manual noise reduction at slider position P (0..100, 0 the
                            weakest filter); several positions compute one after another,
                            one computation each
  --balance=B,S,C,D         manual balance: brightness, saturation, contrast (-50..50) and
                            dark area (0..100)
  --adjust-histogram=CH     stretch CH (bw, r, g or b) between its cut levels
  --red-eye=X,Y             red-eye correction at 1-based column X, row Y
  --rotate-left, --rotate-right
  --crop=X1,Y1,X2,Y2        keep columns X1..X2 and rows Y1..Y2 (1-based, inclusive)
  --resize=WxH[,fast]       resize to W x H pixels (better quality unless fast)
)";

namespace {

// Splits "1,2,3" into integers; nothing when any part is not a whole number.
std::optional<std::vector<int>> integers(std::string_view text, char separator = ',') {
    // For "10,-5" the loop yields {10, -5}. An empty part ("1,,2" or a trailing ","), a stray
    // character ("3a") or an int overflow makes the whole text fail. std::from_chars takes a
    // leading '-' but not '+', so "+5" fails too.
    std::vector<int> values;
    while (true) {
        // With no separator left, end is npos and substr takes the whole rest as the last part.
        const std::size_t end = text.find(separator);
        const std::string_view part = text.substr(0, end);
        int value = 0;
        const auto [rest, status] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The check on rest makes a part count only when from_chars used every one of its
        // characters.
        if (part.empty() || status != std::errc() || rest != part.data() + part.size())
            return std::nullopt;
        values.push_back(value);
        if (end == std::string_view::npos) return values;
        // Adding one skips the separator itself.
        text.remove_prefix(end + 1);
    }
}

bool within(int value, int low, int high) { return value >= low && value <= high; }

// Adapts a kernel that cannot fail to the operation signature.
template <typename Kernel>
Operation always(Kernel kernel) {
    // The kernel gets a NullProgress, so no progress is shown, and the empty string reports
    // success.
    return [kernel](const ImageLibrary&, Image& picture) {
        NullProgress progress;
        kernel(picture, progress);
        return std::string();
    };
}

std::optional<Operation> manualNoise(std::string_view value, std::string& error) {
    const auto positions = integers(value);
    if (!positions || positions->empty()) {
        error = "--manual-noise takes slider positions from 0 to 100, such as 40 or 20,60";
        return std::nullopt;
    }
    for (int position : *positions)
        if (!within(position, 0, 100)) {
            error = "--manual-noise: slider positions run from 0 to 100";
            return std::nullopt;
        }
    // One session is precomputed once, then each position is computed in the given order on that
    // same session. For "20,60", computeAt runs at 20 and then at 60.
    return [positions = *positions](const ImageLibrary&, Image& picture) {
        try {
            NullProgress progress;
            enhance::ManualNoiseSession session(picture);
            session.precompute(progress);
            for (int position : positions) session.computeAt(position, progress);
        } catch (const std::bad_alloc&) {
            // Its precomputed sums make this the hungriest operation by far: say how much.
            const std::uint64_t bytes = enhance::ManualNoiseSession::kBytesPerPixel *
                                        static_cast<std::uint64_t>(picture.width()) *
                                        static_cast<std::uint64_t>(picture.height());
            return "not enough memory for manual noise reduction: it needs about " +
                   std::to_string(enhance::ManualNoiseSession::kBytesPerPixel) +
                   " bytes per pixel, " + std::to_string((bytes + (1 << 20) - 1) >> 20) +
                   " MB for this " + std::to_string(picture.width()) + " x " +
                   std::to_string(picture.height()) + " picture";
        }
        return std::string();
    };
}

// The four values are brightness, saturation, contrast and dark area, in that order. "10,0,-5,20"
// is accepted, while "10,0,-5" (three values) and "60,0,0,0" (brightness out of range) set the
// error.
std::optional<Operation> balance(std::string_view value, std::string& error) {
    const auto sliders = integers(value);
    if (!sliders || sliders->size() != 4 || !within((*sliders)[0], -50, 50) ||
        !within((*sliders)[1], -50, 50) || !within((*sliders)[2], -50, 50) ||
        !within((*sliders)[3], 0, 100)) {
        error = "--balance takes brightness, saturation and contrast from -50 to 50 and dark area "
                "from 0 to 100, such as 10,0,-5,20";
        return std::nullopt;
    }
    const enhance::BalanceSliders chosen{(*sliders)[0], (*sliders)[1], (*sliders)[2], (*sliders)[3]};
    return always([chosen](Image& picture, ProgressSink& progress) {
        enhance::applyManualBalance(picture, chosen, progress);
    });
}

std::optional<Operation> adjustHistogram(std::string_view value, std::string& error) {
    // Names are matched exactly and case-sensitively, so "BW" sets the error.
    constexpr std::array<std::pair<std::string_view, enhance::Distribution>, 4> kChannels = {{
        {"bw", enhance::Distribution::Brightness},
        {"r", enhance::Distribution::Red},
        {"g", enhance::Distribution::Green},
        {"b", enhance::Distribution::Blue},
    }};
    for (const auto& [name, distribution] : kChannels)
        if (value == name)
            return always([distribution](Image& picture, ProgressSink& progress) {
                enhance::adjustHistogram(picture, distribution, progress);
            });
    error = "--adjust-histogram takes bw, r, g or b";
    return std::nullopt;
}

// At parse time only the count of numbers is checked. The range check waits for the lambda,
// because the picture's size is known only then.
std::optional<Operation> redEye(std::string_view value, std::string& error) {
    const auto point = integers(value);
    if (!point || point->size() != 2) {
        error = "--red-eye takes the 1-based column and row of the click, such as 120,85";
        return std::nullopt;
    }
    const int column = (*point)[0];
    const int row = (*point)[1];
    return [column, row](const ImageLibrary&, Image& picture) {
        // Coordinates are 1-based and inclusive. For a width of 640, columns 1 to 640 pass, while
        // 0 and 641 return the failure text.
        if (!within(column, 1, picture.width()) || !within(row, 1, picture.height()))
            return std::string("--red-eye: the point lies outside the picture");
        NullProgress progress;
        enhance::correctRedEye(picture, column, row, progress);
        return std::string();
    };
}

std::optional<Operation> crop(std::string_view value, std::string& error) {
    const auto corners = integers(value);
    // Parsing checks only that the corners are in order; negative or oversized values are allowed
    // through here.
    if (!corners || corners->size() != 4 || (*corners)[0] > (*corners)[2] ||
        (*corners)[1] > (*corners)[3]) {
        error = "--crop takes X1,Y1,X2,Y2 with X1 <= X2 and Y1 <= Y2 (1-based, inclusive)";
        return std::nullopt;
    }
    const InclusiveRect rect{(*corners)[0], (*corners)[1], (*corners)[2], (*corners)[3]};
    return [rect](const ImageLibrary& library, Image& picture) {
        // Only a rectangle lying wholly outside is refused here. With a 100 x 80 picture,
        // 90,10,150,40 passes this test and goes on to cropPicture, while 120,10,150,40 fails
        // because x1 > 100.
        if (rect.x2 < 1 || rect.y2 < 1 || rect.x1 > picture.width() || rect.y1 > picture.height())
            return std::string("--crop: the rectangle lies outside the picture");
        return cropPicture(library, picture, rect);
    };
}

std::optional<Operation> resize(std::string_view value, std::string& error) {
    bool fast = false;
    constexpr std::string_view kFast = ",fast";
    // The size test keeps ",fast" on its own from being taken as the suffix; it is left in the
    // value and then fails the WxH parse. "1200x900,fast" becomes fast with "1200x900".
    if (value.size() > kFast.size() && value.substr(value.size() - kFast.size()) == kFast) {
        fast = true;
        value.remove_suffix(kFast.size());
    }
    // Width and height are separated by a lowercase 'x', so "1200X900" fails.
    const auto size = integers(value, 'x');
    // Each side must lie between 1 and 1 << 20 (1,048,576) pixels.
    if (!size || size->size() != 2 || !within((*size)[0], 1, 1 << 20) || !within((*size)[1], 1, 1 << 20)) {
        error = "--resize takes WxH or WxH,fast with positive sizes, such as 1200x900";
        return std::nullopt;
    }
    const std::int32_t width = (*size)[0];
    const std::int32_t height = (*size)[1];
    const int method = fast ? IFL_RESIZE_FAST : IFL_RESIZE_BETTER;
    return [width, height, method](const ImageLibrary& library, Image& picture) {
        return resizePicture(library, picture, width, height, method);
    };
}

// Rotation takes no value, so this builder never fails.
std::optional<Operation> rotate(TurnDirection direction) {
    return [direction](const ImageLibrary& library, Image& picture) {
        return rotatePicture(library, picture, direction);
    };
}

// The list must name every option that parseOperation handles; otherwise namesOperation misses it,
// and a badly formed option of that name is treated as unknown.
constexpr std::array<std::string_view, 12> kOperationNames = {
    "--auto-balance", "--grey",        "--sepia",       "--auto-noise",
    "--manual-noise", "--balance",     "--adjust-histogram", "--red-eye",
    "--rotate-left",  "--rotate-right", "--crop",        "--resize",
};

}  // namespace

bool namesOperation(const std::string& option) {
    // Only the part before '=' is compared, so "--grey=1" names an operation and "--greyish" does
    // not.
    const std::string_view name = std::string_view(option).substr(0, option.find('='));
    for (std::string_view known : kOperationNames)
        if (name == known) return true;
    return false;
}

std::optional<Operation> parseOperation(const std::string& option, std::string& error) {
    const std::size_t equals = option.find('=');
    const std::string_view name = std::string_view(option).substr(0, equals);
    const std::string_view value =
        equals == std::string::npos ? std::string_view() : std::string_view(option).substr(equals + 1);
    // Both "--crop" and "--crop=" give an empty value. hasValue tells them apart: the first is
    // missing its value, and the second hands an empty value to the builder, which rejects it.
    const bool hasValue = equals != std::string::npos;

    if (!hasValue) {
        if (name == "--auto-balance") return always(enhance::autoBalance);
        if (name == "--grey") return always(enhance::convertToGrey);
        if (name == "--sepia") return always(enhance::convertToSepia);
        if (name == "--auto-noise") return always(enhance::autoNoiseReduction);
        if (name == "--rotate-left") return rotate(TurnDirection::Left);
        if (name == "--rotate-right") return rotate(TurnDirection::Right);
    } else {
        // A builder that rejects its value sets `error` itself and returns nothing straight away.
        if (name == "--manual-noise") return manualNoise(value, error);
        if (name == "--balance") return balance(value, error);
        if (name == "--adjust-histogram") return adjustHistogram(value, error);
        if (name == "--red-eye") return redEye(value, error);
        if (name == "--crop") return crop(value, error);
        if (name == "--resize") return resize(value, error);
    }
    // Reached when a valueless name was given a value ("--grey=x") or a valued name came without
    // one. An unknown option returns nothing and leaves `error` as it was.
    if (namesOperation(option)) error = "'" + option + "' is missing its value or has one too many";
    return std::nullopt;
}

}  // namespace orvantix::cli
