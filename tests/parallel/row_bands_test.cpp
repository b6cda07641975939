// The row splitter shared by the resize and the enhance kernels: every row exactly once, in
// contiguous bands, no more bands than asked or than the rows allow, failures carried back.
#include "parallel/row_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvantix::parallel {
namespace {

struct Band {
    std::int32_t first;
    std::int32_t end;
    std::thread::id thread;
};

std::vector<Band> bandsOf(std::int32_t rows, std::int32_t minimumRowsPerBand, int maxThreads) {
    std::mutex guard;
    std::vector<Band> bands;
    forEachRowBand(
        rows,
        [&](std::int32_t first, std::int32_t end) {
            const std::lock_guard<std::mutex> lock(guard);
            bands.push_back({first, end, std::this_thread::get_id()});
        },
        minimumRowsPerBand, maxThreads);
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.first < b.first; });
    return bands;
}

TEST(RowBands, EveryRowOnceInEvenBandsAsManyAsAskedAndTheRowsAllow) {
    const struct {
        std::int32_t rows;
        std::int32_t minimumRowsPerBand;
        int maxThreads;
        std::size_t bands;
    } cases[] = {
        {700, 64, 4, 4},    {700, 16, 7, 7}, {100, 64, 4, 1}, {128, 64, 8, 2}, {1, 16, 8, 1},     {17, 1, 16, 16},
        {5000, 1, 100, 64}, {211, 16, 3, 3}, {63, 64, 4, 1},  {64, 0, 2, 2},   {321, 16, 20, 20},  // bands of 17 would
                                                                                                   // leave the last of
                                                                                                   // twenty empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, at least " + std::to_string(c.minimumRowsPerBand) + " a band, " +
                     std::to_string(c.maxThreads) + " threads");
        const std::vector<Band> bands = bandsOf(c.rows, c.minimumRowsPerBand, c.maxThreads);
        ASSERT_EQ(bands.size(), c.bands);
        std::int32_t next = 0;
        std::int32_t shortest = c.rows;
        std::int32_t longest = 0;
        for (const Band& band : bands) {
            EXPECT_EQ(band.first, next);
            shortest = std::min(shortest, band.end - band.first);
            longest = std::max(longest, band.end - band.first);
            next = band.end;
        }
        EXPECT_EQ(next, c.rows);
        EXPECT_GE(shortest, 1);
        EXPECT_LE(longest - shortest, 1);  // the work is spread evenly
        // The last band is the calling thread's own.
        EXPECT_EQ(bands.back().thread, std::this_thread::get_id());
    }
}

TEST(RowBands, NoRowsCallNothing) {
    for (std::int32_t rows : {0, -3}) {
        SCOPED_TRACE(rows);
        EXPECT_TRUE(bandsOf(rows, 16, 4).empty());
    }
}

// An exception on a helper thread would end the program; it reaches the caller instead, after
// every band, the failing one's neighbours included, has run to its end.
TEST(RowBands, AFailureOnAnyBandIsRethrownOnceAllHaveFinished) {
    for (const std::int32_t failingRow : {0, 350, 699}) {
        SCOPED_TRACE(failingRow);
        std::mutex guard;
        std::int32_t rowsDone = 0;
        const auto work = [&](std::int32_t first, std::int32_t end) {
            for (std::int32_t y = first; y < end; ++y) {
                if (y == failingRow) throw std::runtime_error("row " + std::to_string(y));
                const std::lock_guard<std::mutex> lock(guard);
                ++rowsDone;
            }
        };
        try {
            forEachRowBand(700, work, 64, 4);
            ADD_FAILURE() << "nothing was thrown";
        } catch (const std::runtime_error& failure) {
            EXPECT_EQ(std::string(failure.what()), "row " + std::to_string(failingRow));
        }
        // Four bands of 175 rows: the failing band stops at its row, the other three finish.
        EXPECT_EQ(rowsDone, 3 * 175 + failingRow % 175);
    }
}

}  // namespace
}  // namespace orvantix::parallel
