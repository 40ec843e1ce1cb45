#include "Pagination.h"

#include <string>

#include "Nombres.h"

void Saut_Page(Donnees& d, int32_t n) {
  if (!d.ListingComplet) return;
  const int32_t ancien = d.NumLigne;
  d.NumLigne = ancien + n;
  if (ancien + n < d.LignesParPage) return;
  for (int32_t k = 0; k < d.LignesParPage - ancien + 1; ++k) d.FichierListing.Ecrit_Ligne("");
  d.FichierListing.Ecrit_Ligne(d.Titre);
  std::string pied = Banniere_Page;
  pied += std::string(32, ' ');
  pied += "Page : ";
  pied += plateforme::Format_Entier(d.NumPage, 4);
  pied += "\r\f";
  d.FichierListing.Ecrit_Ligne(pied);
  d.NumLigne = n + 1;
  ++d.NumPage;
}
