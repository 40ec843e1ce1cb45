#include "Traitement.h"

#include <algorithm>
#include <cmath>

#include "Cp1252.h"
#include "Nombres.h"

std::string Nom_Court::Texte() const {
  size_t n = std::min<size_t>(Longueur, 8);
  return std::string(reinterpret_cast<const char*>(Caracteres.data()), n);
}

void Nom_Court::Affecte(std::string_view cp1252) {
  size_t n = std::min<size_t>(cp1252.size(), 8);
  Longueur = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) Caracteres[i] = static_cast<uint8_t>(cp1252[i]);
}

void Nom_Court::Affecte_Utf8(std::string_view utf8) { Affecte(plateforme::Utf8_Vers_Cp1252(utf8)); }

namespace {

// A value that rounds to zero is shown without its sign ("-0.0000" would only show noise).
std::string Sans_Zero_Negatif(std::string t) {
  size_t moins = t.find('-');
  if (moins != std::string::npos && t.find_first_of("123456789") == std::string::npos) t[moins] = ' ';
  return t;
}

}  // namespace

double Direction_Dans_Un_Tour(double gon) {
  double r = std::fmod(gon, 400.0);  // exact: a direction within the turn keeps its bits
  if (r < 0) r += 400;
  if (r >= 400) r -= 400;  // a value just below 0 may round to 400 when the turn is added
  if (r == 0) r = 0;       // no negative zero, which would be written "-0.0000"
  return r;
}

std::string Texte_4(double v) { return Sans_Zero_Negatif(plateforme::Format_Fixe(v, 10, 4)); }
std::string Texte_1(double v) { return Sans_Zero_Negatif(plateforme::Format_Fixe(v, 10, 1)); }

void CalculHorizontal(TMesure& m, const Tolerances& t, Etiquettes_Resultat& e) {
  TLectureAngle& h = m.Hz;
  e.HorEcart.Texte.clear();
  if (h.Present(CG) && h.Present(CD)) {
    double g = h.Lect[CG].Valeur(), d = h.Lect[CD].Valeur();
    double ecart = g - (d - 200);
    if (ecart > 200) ecart -= 400;
    if (ecart < -200) ecart += 400;
    // A mean just below 0 or from 400 on is brought into the turn, as the mean of one
    // face is: the export then writes 399.5005, not -0.4995.
    h.Moy = Etendu::De(Direction_Dans_Un_Tour(g - ecart / 2));
    e.HorEcart.Texte = Texte_4(ecart);
    e.HorEcart.Teinte = t.TolPlani > std::fabs(ecart) ? Couleur::Verte : Couleur::Rouge;
  } else if (h.Present(CG)) {
    const double g = h.Lect[CG].Valeur();
    if (g >= 0 && g < 400)
      h.Moy = h.Lect[CG];  // the reading itself, all its bits
    else
      h.Moy = Etendu::De(Direction_Dans_Un_Tour(g));
  } else if (h.Present(CD)) {
    h.Moy = Etendu::De(Direction_Dans_Un_Tour(h.Lect[CD].Valeur() - 200));
  }
  e.HorMoyenne.Texte = Texte_4(h.Moy.Valeur());
}

void CalculVertical(TMesure& m, const Tolerances& t, Etiquettes_Resultat& e) {
  TLectureAngle& v = m.V;
  e.VertZ0.Texte.clear();
  if (v.Present(CG) && v.Present(CD)) {
    double g = v.Lect[CG].Valeur(), d = v.Lect[CD].Valeur();
    double somme = g + d;
    v.Moy = Etendu::De((g - d + 400) / 2);
    e.VertZ0.Texte = Texte_4(somme);
    e.VertZ0.Teinte = t.TolAlti > std::fabs(somme - 400) ? Couleur::Verte : Couleur::Rouge;
  } else if (v.Present(CG)) {
    v.Moy = v.Lect[CG];
  } else if (v.Present(CD)) {
    v.Moy = Etendu::De(400 - v.Lect[CD].Valeur());
  }
  e.VertMoyenne.Texte = Texte_4(v.Moy.Valeur());
}

void CalculDistance(TMesure& m, const Tolerances& t, Etiquettes_Resultat& e, int32_t type_dist) {
  TLectureDist& dist = m.Distances;
  e.DEcart.Texte.clear();
  double somme = 0;
  int n = 0;
  for (int i = 0; i < 3; ++i)
    if (dist.Present(i)) {
      somme += dist.Lect[i].Valeur();
      ++n;
    }
  if (n == 0) {
    dist.Moy = Etendu::De(0);
    return;
  }
  double moy = somme / n;
  dist.Moy = Etendu::De(moy);
  dist.TypeDist = type_dist;
  float ecart = 0;  // the deviation is held in 32 bits
  for (int i = 0; i < 3; ++i)
    if (dist.Present(i)) ecart = static_cast<float>(std::max<double>(ecart, std::fabs(dist.Lect[i].Valeur() - moy)));
  e.DMoyenne.Texte = Texte_4(moy);
  if (n >= 2) {
    e.DEcart.Teinte = t.TolDist > static_cast<double>(ecart) ? Couleur::Verte : Couleur::Rouge;
    e.DEcart.Texte = Texte_4(ecart);
  }
}
