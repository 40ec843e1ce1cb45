// Pages of the listing and the lists of the largest residuals.
#pragma once

#include <cstdint>

#include "Globales.h"

// The fixed banner that opens the footer of every page: exactly 34 characters.
inline constexpr char Banniere_Page[] = "Quilom  -  compensation de reseaux";
static_assert(sizeof(Banniere_Page) - 1 == 34);

// Before a block of `n` lines: closes the page (filling lines, title and footer) when the
// block does not fit on it. Does nothing unless the listing is complete.
void Saut_Page(Donnees& d, int32_t n);

// The lists of the largest residuals (Liste_Gros_Residus, held in Donnees). Each residual
// listing empties them, then inserts every active measure it lists, its value having been
// stored in ResiduCourant first.
void Vide_Gros_Residus(Donnees& d);
void Insere_Gros_Residu_Topo(Donnees& d, int32_t numero);   // value: Mesures[numero].Residu
void Insere_Gros_Residu_Photo(Donnees& d, int32_t numero);  // MesuresPhoto[numero].ResiduMax
void Insere_Gros_Residu_Repere(Donnees& d, int32_t numero); // MesuresRepere[numero].ResiduMax

// The block of the largest residuals of the result listing: heading, then the topographic,
// image and frame entries in their order.
void Ecrit_Gros_Residus(Donnees& d);
