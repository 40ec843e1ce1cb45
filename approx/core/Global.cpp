#include "Global.h"

namespace zav {

void Donnees::Vide_Tables() {
  Points.Efface();
  Distances.Efface();
  Azimuts.Efface();
  Zenithales.Efface();
  Denivelees.Efface();
  Gisements.Efface();
  Tours.Efface();
  Visees.Efface();
  IndexPoints.Efface();
  ListeVise.assign(1, 0);
  ListeStation.assign(1, 0);
  Determinations.Efface();
  Niveaux.clear();
  NiveauCourant = 0;
  Depart = 0;
  PremierDuNom.clear();
  Fin_Programme = false;
}

}  // namespace zav
