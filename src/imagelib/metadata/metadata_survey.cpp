/*
 * Picks a container walker by the file's first bytes and returns what it found; applyPatches then
 * writes the hiding bytes into a writable copy, so Exiv2 passes over each part beyond a bound.
 */
#include "metadata/metadata_survey.h"

#include "metadata/survey_blocks.h"

namespace orvantix::imagelib {

using namespace survey;

namespace {

bool isPsd(Bytes file) { return startsWith(file, "8BPS"); }

}  // namespace

MetadataSurvey surveyMetadata(std::span<const uint8_t> file) {
    Survey survey;
    // TIFF also needs its eight-byte header; a start that no walker knows gives a default survey,
    // whose known is false.
    if (startsWith(file, "\xFF\xD8\xFF"))
        surveyJpeg(file, survey);
    else if (startsWith(file, kPngSignature))
        surveyPng(file, survey);
    else if (file.size() >= 8 && (startsWith(file, {"II*\0", 4}) || startsWith(file, {"MM\0*", 4})))
        surveyTiff(file, survey);
    else if (isPsd(file))
        surveyPsd(file, survey);
    else
        return {};
    return survey.result();
}

std::vector<MetadataPatch> psdXmpPatches(std::span<const uint8_t> file) {
    if (!isPsd(file)) return {};
    Survey survey;
    surveyPsd(file, survey);
    return survey.patchesOf(kXmp);
}

void applyPatches(std::span<uint8_t> file, const std::vector<MetadataPatch>& patches) {
    // A patch reaching past the end of the file is written only up to that end.
    for (const MetadataPatch& patch : patches)
        for (std::size_t i = 0; i < patch.bytes.size() && patch.offset + i < file.size(); ++i)
            file[patch.offset + i] = patch.bytes[i];
}

}  // namespace orvantix::imagelib
