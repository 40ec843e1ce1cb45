/*
 * Keeps and lists the largest residuals of a residual listing in three lists: measures, image
 * measures and frame measures. Each insert function adds one measure with d.ResiduCourant as its
 * value, and compares it with the stored residuals of the entries already listed.
 * Vide_Gros_Residus empties the lists before a listing fills them. Ecrit_Gros_Residus writes them
 * under one heading, one line per entry, in that order.
 */
#include <string>

#include "Nombres.h"
#include "Pagination.h"

void Vide_Gros_Residus(Donnees& d) {
  d.GrosResidusTopo.Vide();
  d.GrosResidusPhoto.Vide();
  d.GrosResidusRepere.Vide();
}

// The caller sets d.ResiduCourant to this measure's residual before the call.
void Insere_Gros_Residu_Topo(Donnees& d, int32_t numero) {
  d.GrosResidusTopo.Insere(numero, d.ResiduCourant, [&d](int32_t k) { return d.Mesures[k].Residu; });
}

void Insere_Gros_Residu_Photo(Donnees& d, int32_t numero) {
  d.GrosResidusPhoto.Insere(numero, d.ResiduCourant, [&d](int32_t k) { return d.MesuresPhoto[k].ResiduMax; });
}

void Insere_Gros_Residu_Repere(Donnees& d, int32_t numero) {
  d.GrosResidusRepere.Insere(numero, d.ResiduCourant, [&d](int32_t k) { return d.MesuresRepere[k].ResiduMax; });
}

namespace {

void Ligne_Gros_Residu(Donnees& d, int32_t station, int32_t point, const char* libelle, float valeur) {
  using plateforme::A_Droite;
  // A station or point number outside the point table prints as an empty name.
  auto nom = [&d](int32_t k) { return k >= 1 && k <= d.NbPoints() ? d.Points[k].Nom : std::string(); };
  Saut_Page(d, 1);
  std::string t = A_Droite(nom(station), 8);
  t += "  ";
  t += A_Droite(nom(point), 8);
  t += "  ";
  t += libelle;
  t += plateforme::Format_Colonne(valeur, 8, 2);
  d.FichierListing.Ecrit_Ligne(t);
}

}  // namespace

void Ecrit_Gros_Residus(Donnees& d) {
  Saut_Page(d, 3);
  d.FichierListing.Ecrit_Ligne("");
  d.FichierListing.Ecrit_Ligne("Les 20 plus gros résidus");
  d.FichierListing.Ecrit_Ligne("");
  for (int32_t k = 1; k <= d.GrosResidusTopo.Nombre; ++k) {
    const int32_t n = d.GrosResidusTopo.Numeros[static_cast<size_t>(k) - 1];
    // Numbers beyond the current tables are skipped, so no line points past the table.
    if (n < 1 || n > d.NbMesures()) continue;
    const Type_Mesure& m = d.Mesures[n];
    Ligne_Gros_Residu(d, m.Station, m.Vise, Libelle_Type(m.Code), m.Residu);
  }
  for (int32_t k = 1; k <= d.GrosResidusPhoto.Nombre; ++k) {
    const int32_t n = d.GrosResidusPhoto.Numeros[static_cast<size_t>(k) - 1];
    if (n < 1 || n > d.NbMesuresPhoto()) continue;
    const Type_Mesure_Photo& m = d.MesuresPhoto[n];
    Ligne_Gros_Residu(d, m.Station, m.Point, "Img ", m.ResiduMax);
  }
  for (int32_t k = 1; k <= d.GrosResidusRepere.Nombre; ++k) {
    const int32_t n = d.GrosResidusRepere.Numeros[static_cast<size_t>(k) - 1];
    if (n < 1 || n > d.NbMesuresRepere()) continue;
    const Type_Mesure_Repere& m = d.MesuresRepere[n];
    // Frame residuals are scaled by 1000 for the listing: 0.0042 is written as 4.20.
    Ligne_Gros_Residu(d, m.Station, m.Point, "Rep ", m.ResiduMax * 1000.0f);
  }
}
