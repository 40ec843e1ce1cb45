/*
 * Keeps, by file key, the record of failed output writes that Code_Sortie reads, and empties every
 * table, index, mark and the computation log before a load.
 */
#include "Global.h"

namespace zav {

void Donnees::Note_Ecriture(const std::filesystem::path& chemin, bool ecrit) {
  const std::string cle = plateforme::Cle_Fichier(chemin);
  if (ecrit)
    SortiesManquees.erase(cle);
  else
    SortiesManquees.insert(cle);
}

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
  DebutCouple.clear();
  ViseesCouple.clear();
  NbVersP.clear();
  CoupleDeVisee.clear();
  DebutTour.clear();
  ViseesTour.clear();
  Marques = {};
  // Position 0 stays as the unused slot of these 1-based lists.
  ListeVise.assign(1, 0);
  ListeStation.assign(1, 0);
  Determinations.Efface();
  Niveaux.clear();
  NiveauCourant = 0;
  Depart = 0;
  HorsLimitesAnnonces.clear();
  PremierDuNom.clear();
  Fin_Programme = false;
}

}  // namespace zav
