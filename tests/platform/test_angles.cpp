#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Angles.h"

namespace {

// Degrees, minutes and seconds to radians, written independently of the code under test.
double Dms(double d, double m, double s) { return (d + m / 60.0 + s / 3600.0) * 3.14159265358979323846 / 180.0; }

}  // namespace

TEST(Angles, Grades_Et_Degres_Aller_Retour) {
  EXPECT_DOUBLE_EQ(Grade_Vers_Radian(200.0), Pi);
  EXPECT_DOUBLE_EQ(Degre_Vers_Radian(180.0), Pi);
  EXPECT_EQ(Radian_Vers_Grade(Grade_Vers_Radian(100.0)), 100.0);
  EXPECT_EQ(Radian_Vers_Degre(Degre_Vers_Radian(90.0)), 90.0);
  EXPECT_NEAR(Grade_Vers_Radian(50.0), Pi / 4, 1e-16);
}

TEST(Angles, Sexa_Minutes_Exactes) {
  // 12.29 is not representable, yet it reads as 12 deg 29 min exactly.
  EXPECT_NEAR(Sexa_Vers_Radian(12.29), Dms(12, 29, 0), 1e-15);
  EXPECT_NEAR(Radian_Vers_Sexa(Sexa_Vers_Radian(12.29)), 12.29, 1e-12);
  EXPECT_NEAR(Sexa_Vers_Radian(12.294050), Dms(12, 29, 40.5), 1e-15);
  EXPECT_NEAR(Radian_Vers_Sexa(Dms(12, 29, 40.5)), 12.29405, 1e-11);
}

TEST(Angles, Sexa_Signe_Sur_Tout_La_Valeur) {
  EXPECT_NEAR(Sexa_Vers_Radian(-0.3), -Dms(0, 30, 0), 1e-16);
  EXPECT_NEAR(Radian_Vers_Sexa(-Dms(12, 30, 0)), -12.3, 1e-12);
  EXPECT_NEAR(Sexa_Vers_Radian(-12.2940), -Dms(12, 29, 40), 1e-15);
}

TEST(Angles, Sexa_Minutes_Et_Secondes_Au_Dela_De_59) {
  EXPECT_NEAR(Sexa_Vers_Radian(12.75), Dms(13, 15, 0), 1e-15);
  EXPECT_NEAR(Radian_Vers_Sexa(Sexa_Vers_Radian(12.75)), 13.15, 1e-12);
  // 10 deg 59 min 60 s is 11 degrees.
  EXPECT_NEAR(Sexa_Vers_Radian(10.5960), Dms(11, 0, 0), 1e-15);
}

TEST(Angles, Sexa_Deux_Retenues) {
  EXPECT_NEAR(Radian_Vers_Sexa(Dms(10, 59, 59.9995)), 11.0, 1e-12);
  // 59.999 itself is kept: only above it do the seconds carry.
  EXPECT_NEAR(Radian_Vers_Sexa(Dms(10, 20, 59.998)), 10.2059998, 1e-9);
}

TEST(Angles, Sexa_Arrondi_Au_Centieme_De_Seconde_Pair) {
  // Exact halves of a hundredth of a second go to the even neighbour: 2.5 to 2, 3.5 to 4.
  ASSERT_EQ(2.5e-6 * 1000000.0, 2.5);
  ASSERT_EQ(3.5e-6 * 1000000.0, 3.5);
  EXPECT_NEAR(Sexa_Vers_Radian(2.5e-6), Dms(0, 0, 0.02), 1e-18);
  EXPECT_NEAR(Sexa_Vers_Radian(3.5e-6), Dms(0, 0, 0.04), 1e-18);
  EXPECT_NEAR(Sexa_Vers_Radian(0.0000004), 0.0, 1e-20);
  EXPECT_NEAR(Sexa_Vers_Radian(0.0000006), Dms(0, 0, 0.01), 1e-18);
}

TEST(Angles, Sexa_Grandes_Valeurs_En_64_Bits) {
  // Beyond the reach of a 32-bit integer once multiplied by a million.
  EXPECT_NEAR(Sexa_Vers_Radian(3000.3), Dms(3000, 30, 0), 1e-12);
  EXPECT_NEAR(Sexa_Vers_Radian(-5000.0), -Dms(5000, 0, 0), 1e-12);
  EXPECT_TRUE(std::isnan(Sexa_Vers_Radian(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isfinite(Sexa_Vers_Radian(1e300)));
}

TEST(Angles, Latitude_En_32_Bits) {
  // 45.3 held as a 32-bit float is 45.2999992...: 45 degrees, 29 minutes and 9999
  // hundredths of a second, that is 99.99 seconds (45 deg 30 min 39.99 s), not 45.5 degrees.
  float latitude = 45.3f;
  EXPECT_NEAR(Sexa_Vers_Radian(latitude), Dms(45, 29, 99.99), 1e-15);
  EXPECT_NEAR(Sexa_Vers_Radian(45.0f), Dms(45, 0, 0), 1e-15);
}

TEST(Angles, Convertit_Par_Unite) {
  EXPECT_DOUBLE_EQ(Convertit_Angle(100.0, true, Unite_Angle_Grade), Pi / 2);
  EXPECT_DOUBLE_EQ(Convertit_Angle(Pi / 2, false, Unite_Angle_Grade), 100.0);
  EXPECT_DOUBLE_EQ(Convertit_Angle(90.0, true, Unite_Angle_Degre), Pi / 2);
  EXPECT_NEAR(Convertit_Angle(12.29, true, Unite_Angle_Sexagesimale), Dms(12, 29, 0), 1e-15);
  EXPECT_NEAR(Convertit_Angle(Dms(12, 29, 0), false, Unite_Angle_Sexagesimale), 12.29, 1e-12);
  EXPECT_FALSE(Unite_Angle_Valide(0));
  EXPECT_FALSE(Unite_Angle_Valide(4));
  EXPECT_TRUE(Unite_Angle_Valide(2));
  EXPECT_EQ(Convertit_Angle(1.5, true, 7), 1.5);
}
