/*
 * Checks how PlotTrajectoryOnImageMap marks trajectory points on the image map. Each point becomes
 * a five-pixel cross: its centre, the cells left and right, and the cells above and below. The row
 * is counted down from the top, so y = 257 is row 0, and arms that fall off the map are dropped.
 * Only grey pixels take the pen colour; coloured ones keep theirs.
 */
#include "placement/trajectory_marks.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace arbolith {
namespace {

// Only the positions are set; the other point fields keep their defaults.
Trajectory At(std::initializer_list<std::pair<double, double>> places) {
    Trajectory t;
    for (const auto& [x, y] : places) {
        TrajectoryPoint p;
        p.PosX = x;
        p.PosY = y;
        t.Points.push_back(p);
    }
    return t;
}

// Cells come out row by row, columns inside each row, the order the expected lists follow.
std::vector<std::pair<int, int>> Painted(const ImageMapPicture& picture, Colour colour) {
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < ImageMapPicture::kHeight; ++row)
        for (int column = 0; column < ImageMapPicture::kWidth; ++column)
            if (picture.at(column, row) == colour) cells.emplace_back(column, row);
    return cells;
}

constexpr Colour kPen = Rgb(255, 0, 0);

TEST(TrajectoryMarks, EachPointIsACrossOnTheMapRowOfItsY) {
    ImageMapPicture picture;
    // y = 257 lies on row 0; y = 128.5 on row 128; x keeps its whole part.
    PlotTrajectoryOnImageMap(At({{10.9, 128.5}, {50, 257}}), kPen, picture);
    // The point on row 0 has no arm above it, so nine cells are painted instead of ten.
    EXPECT_EQ(Painted(picture, kPen), (std::vector<std::pair<int, int>>{{49, 0},
                                                                        {50, 0},
                                                                        {51, 0},
                                                                        {50, 1},
                                                                        {10, 127},
                                                                        {9, 128},
                                                                        {10, 128},
                                                                        {11, 128},
                                                                        {10, 129}}));
}

TEST(TrajectoryMarks, OnlyGreyPixelsTakeTheMarkAndPointsOffTheMapAreSkipped) {
    ImageMapPicture picture;
    picture.set(11, 128, Rgb(0, 0, 200));    // paint survives
    picture.set(9, 128, Rgb(255, 255, 255)); // white is grey
    picture.set(10, 127, Rgb(90, 90, 91));   // almost grey is colour
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // x = -5, 1e12 and NaN place the whole cross off the map, so these points add nothing.
    PlotTrajectoryOnImageMap(At({{10, 128.5}, {-5, 128.5}, {1e12, 3}, {nan, 4}}), kPen, picture);
    EXPECT_EQ(picture.at(11, 128), Rgb(0, 0, 200));
    EXPECT_EQ(picture.at(9, 128), kPen);
    EXPECT_EQ(picture.at(10, 127), Rgb(90, 90, 91));
    EXPECT_EQ(picture.at(10, 128), kPen);
    // Only three of the cross's five cells: the other two kept their colours.
    EXPECT_EQ(Painted(picture, kPen).size(), 3u); // (9,128), (10,128), (10,129)
}

} // namespace
} // namespace arbolith
