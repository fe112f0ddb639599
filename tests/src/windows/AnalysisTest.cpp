#include "BMI.h"

#include <mpfr.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BodyMassIndex, KnownValuesAreBitExact)
{
    EXPECT_EQ(BodyMassIndex(170, 65), 22.491349480968857);
    EXPECT_EQ(BodyMassIndex(180, 80), 24.691358024691358);
    EXPECT_EQ(BodyMassIndex(160, 50), 19.53125);
    EXPECT_EQ(BodyMassIndex(1, 1), 10000.0);
    // The largest quotient is the weight times 10000, and it stays finite.
    EXPECT_EQ(BodyMassIndex(1, 2147483647), 21474836470000.0);
}

// The same steps in a 64-bit significand with round-to-nearest, done by MPFR
// instead of the x87 unit, then rounded once to double.
double reference(int height, int weight)
{
    mpfr_t metres, square, index;
    mpfr_inits2(64, metres, square, index, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_si(metres, height, MPFR_RNDN);
    mpfr_div_ui(metres, metres, 100, MPFR_RNDN);
    mpfr_sqr(square, metres, MPFR_RNDN);
    mpfr_si_div(index, weight, square, MPFR_RNDN);
    const double result = mpfr_get_d(index, MPFR_RNDN);
    mpfr_clears(metres, square, index, static_cast<mpfr_ptr>(nullptr));
    return result;
}

TEST(BodyMassIndex, MatchesAnIndependentExtendedPrecisionReference)
{
    int differFromPlainDouble = 0;
    int pairs = 0;
    for (int height = 1; height <= 300; ++height)
        for (int weight = 1; weight <= 700; weight += 3) {
            const double expected = reference(height, weight);
            ASSERT_EQ(BodyMassIndex(height, weight), expected) << height << " cm, " << weight << " kg";
            const double plain = weight / ((height / 100.0) * (height / 100.0));
            differFromPlainDouble += plain != expected;
            ++pairs;
        }
    // The grid is only a strong check if the plain formula would fail it.
    EXPECT_GT(differFromPlainDouble, pairs / 4);
}

} // namespace
