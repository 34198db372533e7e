// The kinds a plane value carries: each kind's bits hold exactly the values of its rows.
#include "game/rooms/object_kinds.h"

#include <gtest/gtest.h>

// Brute force over every kind and the values -2 to 520: the expected answer is whether any row of
// kTable with that kind covers the value, counting both bounds.
TEST(ObjectKinds, AValueCarriesAKindExactlyWhenOneOfTheKindsRowsNamesIt)
{
    for (int k = 0; k < kinds::kKinds; ++k) {
        const auto kind = static_cast<kinds::Kind>(k);
        for (int32_t v = -2; v <= 520; ++v) {
            bool named = false;
            for (const kinds::Range& r : kinds::kTable)
                named = named || (r.kind == kind && v >= r.low && v <= r.high);
            ASSERT_EQ(kinds::is(kind, v), named) << kinds::name(kind) << " " << v;
        }
    }
    // The extremes of int32_t must fall outside every row, including at the far ends of any range
    // arithmetic.
    EXPECT_FALSE(kinds::is(kinds::Kind::Solid, INT32_MIN));
    EXPECT_FALSE(kinds::is(kinds::Kind::Background, INT32_MAX));
    // The plane overload reports Walker1 for value 1 on plane P3 but not on P1.
    EXPECT_TRUE(kinds::is(kinds::Plane::P3, kinds::Kind::Walker1, 1));
    EXPECT_FALSE(kinds::is(kinds::Plane::P1, kinds::Kind::Walker1, 1));
}
