// What the fuzz targets of the photogrammetric and frame readers check once the readers
// have run: every number that a record holds designates a record that exists, and every
// range of measures lies in its table.
#pragma once

#include <cmath>

#include "Globales.h"

namespace fuzz {

inline void Verifie(bool condition) {
  if (!condition) __builtin_trap();
}

inline void Verifie_Photo(const Donnees& d) {
  const int32_t np = d.NbPoints();
  Verifie(d.NbCapteursCalibres >= 0 && d.NbCapteursCalibres <= d.NbCapteurs());
  Verifie(d.NbCapteurs() <= d.CapaciteCapteurs);
  for (int32_t i = 1; i <= d.NbCapteurs(); ++i) {
    const Type_Capteur& c = d.Capteurs[i];
    Verifie(d.NomsCapteurs[static_cast<size_t>(i)] == c.Fichier);
    for (float v : {c.PointPrincipalX, c.PointPrincipalY, c.Focale, c.CentreDistorsionX, c.CentreDistorsionY, c.R2,
                    c.R4, c.R6})
      Verifie(std::isfinite(v));
  }
  for (const Type_Cliche& c : d.Cliches) {
    Verifie(c.Station >= 1 && c.Station <= np);
    Verifie(c.Capteur == -1 || c.Capteur == 0 || (c.Capteur >= 1 && c.Capteur <= d.NbCapteurs()));
    Verifie(c.Nom.size() <= Longueur_Nom);
    Verifie(c.DerniereMesure < c.PremiereMesure || (c.PremiereMesure >= 1 && c.DerniereMesure <= d.NbMesuresPhoto()));
    for (int32_t k = c.PremiereMesure; k <= c.DerniereMesure; ++k) {
      const Type_Mesure_Photo& m = d.MesuresPhoto[k];
      Verifie(m.Station == c.Station && m.Point >= 1 && m.Point <= np && m.Point != m.Station);
      Verifie(std::isfinite(m.X) && std::isfinite(m.Y));
    }
  }
  for (const Type_Repere& r : d.Reperes) {
    Verifie(r.Station >= 1 && r.Station <= np);
    Verifie(r.DerniereMesure < r.PremiereMesure || (r.PremiereMesure >= 1 && r.DerniereMesure <= d.NbMesuresRepere()));
    for (int32_t k = r.PremiereMesure; k <= r.DerniereMesure; ++k) {
      const Type_Mesure_Repere& m = d.MesuresRepere[k];
      Verifie(m.Station == r.Station && m.Point >= 1 && m.Point <= np && m.Point != m.Station);
      Verifie(m.Sigma >= 0 && (m.Actif == (m.Sigma > 0) || !m.Actif));
    }
  }
}

}  // namespace fuzz
