/*
 * Converts fields of the shared current line to numbers, looks up a point number by name, and
 * writes a point's coordinate-listing line. `Fichier_Texte` reads one line ahead into `suivante_`,
 * so `Fin` can tell when the line it holds is the last. Each `Lit` moves that line into the shared
 * `Ligne` and recuts the shared `Champs`. Because those fields are shared by every reader,
 * `Champ_Suivant` keeps its own position in `position_`. Open with `Ouvre` before reading; `Ferme`
 * reports a stream failure.
 */
#include "Lecture_Champs.h"

#include <algorithm>
#include <cmath>

#include "Nombres.h"
#include "Pagination.h"
#include "Utilitaires.h"

bool Entier_Champ(const std::vector<std::string>& champs, int32_t champ, int32_t& v) {
  // Field numbers are 1-based: field 1 is `champs[0]`, so the caller keeps `champ` between 1 and
  // the field count.
  return plateforme::Lit_Entier(champs[static_cast<size_t>(champ) - 1], v);
}

bool Reel_Champ(const std::vector<std::string>& champs, int32_t champ, double& v) {
  return plateforme::Lit_Reel(champs[static_cast<size_t>(champ) - 1], v);
}

bool Reel32_Champ(const std::vector<std::string>& champs, int32_t champ, float& v) {
  double x;
  bool bon = Reel_Champ(champs, champ, x);
  // A double beyond float range becomes infinite in this cast (1e40 gives inf), so it is reported
  // as not converting and set to 0.
  v = static_cast<float>(x);
  if (bon && !std::isfinite(v)) {
    v = 0;
    bon = false;
  }
  return bon;
}

bool Entier_Champ(const Donnees& d, int32_t champ, int32_t& v) { return Entier_Champ(d.Champs, champ, v); }
bool Reel_Champ(const Donnees& d, int32_t champ, double& v) { return Reel_Champ(d.Champs, champ, v); }
bool Reel32_Champ(const Donnees& d, int32_t champ, float& v) { return Reel32_Champ(d.Champs, champ, v); }

void Reel_Ou_Erreur(Donnees& d, const std::string& fichier, int32_t ligne, int32_t champ, double& v) {
  if (!Reel_Champ(d, champ, v)) Erreur_Lecture(d, fichier, ligne, champ);
}

void Reel32_Ou_Erreur(Donnees& d, const std::string& fichier, int32_t ligne, int32_t champ, float& v) {
  if (!Reel32_Champ(d, champ, v)) Erreur_Lecture(d, fichier, ligne, champ);
}

int32_t Numero_Point(const Donnees& d, std::string_view nom) {
  // The index holds every point read so far; once it is freed no name can be found.
  const int32_t nombre = std::min<int32_t>(d.NbPoints(), static_cast<int32_t>(d.IndexNoms.size()));
  int32_t position;
  if (!Cherche_Point(d, nombre, nom, position)) return 0;
  // `position` is 1-based in the index; the index entry there is the point's number.
  return d.IndexNoms[static_cast<size_t>(position) - 1];
}

void Liste_Point(Donnees& d, const Type_Point& p) {
  using plateforme::Format_Colonne;
  // With `NbChiffres` = 3, coordinates take 13 columns with 3 decimals and the standard deviations
  // 8 columns with 4.
  const int W1 = d.NbChiffres + 10, D1 = d.NbChiffres, W2 = d.NbChiffres + 5, D2 = d.NbChiffres + 1;
  Saut_Page(d, 1);
  // The number printed is the point count, which is `p`'s number only when `p` is the last point
  // stored.
  std::string t = plateforme::Format_Entier(d.NbPoints(), 3);
  t += ' ';
  t += Libelle_Contrainte(p.Contrainte);
  t += plateforme::A_Droite(p.Nom, 10);
  for (double v : {p.X, p.Y, p.Z}) {
    t += ' ';
    t += Format_Colonne(v, W1, D1);
  }
  t += ' ';
  t += Format_Colonne(p.SigmaPlani, W2, D2);
  t += ' ';
  t += Format_Colonne(p.SigmaAlti, W2, D2);
  d.FichierListing.Ecrit_Ligne(t);
}

bool Fichier_Texte::Ouvre() {
  if (Ouvre_Fichier(d_, nom_, fichier_, sorte_) != 0) return false;
  Lit_Avance();
  return true;
}

void Fichier_Texte::Lit_Avance() { a_suivante_ = fichier_.Ouvert() && fichier_.Lit_Ligne(suivante_); }

bool Fichier_Texte::Lit() {
  if (!a_suivante_) return false;
  // The held line becomes current; the read-ahead buffer then takes the line after it.
  d_.Ligne.swap(suivante_);
  Lit_Avance();
  ++numero_;
  int32_t n;
  Decoupe_Champs(d_.Ligne, d_.Champs, n);
  return true;
}

bool Fichier_Texte::Ligne_Suivante() {
  position_ = Consommee;
  return Lit();
}

bool Fichier_Texte::Champ_Suivant(std::string& champ) {
  // Another reader may have used the shared fields since: a line being read by fields is
  // never left for another file in the middle.
  while (position_ >= d_.Champs.size()) {
    position_ = Consommee;
    if (!Lit()) return false;
    position_ = 0;
  }
  champ = d_.Champs[position_++];
  return true;
}

bool Fichier_Texte::Entier_Nu(int32_t& v) {
  std::string champ;
  if (!Champ_Suivant(champ)) {
    // At the end of the file, the line blamed is the one that was due.
    Erreur_Lecture(d_, nom_, numero_ + 1, 0);
    return false;
  }
  // The rest is skipped before conversion, so a bad field still leaves nothing of its line for the
  // next read.
  Saute_Reste();
  if (!plateforme::Lit_Entier(champ, v)) {
    Erreur_Lecture(d_, nom_, numero_, 0);
    return false;
  }
  return true;
}

void Fichier_Texte::Ferme() {
  if (fichier_.Erreur()) Erreur_Lecture(d_, nom_, numero_ + 1, 0);
  fichier_.Ferme();
  a_suivante_ = false;
}
