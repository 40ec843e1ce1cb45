// The drawing of the network in plan as an SVG file, written beside the listing by every
// run that writes the ".new": the sights grey, orange or red by the class of their
// normalised residual (dashed when excluded), the known points as triangles and the free
// ones as circles with their names, the plan error ellipses at one sigma magnified by a
// round factor, a scale bar, a north arrow and the legend; the project's name and the
// run's lines above. The same model gives the same bytes: numbers are formatted without
// the locale and nothing of the machine or the date is written.
//
// The root element states the transform from the survey's plan coordinates (X east, Y
// north, metres) to the drawing's: x = data-ox + (X - data-x0) * data-echelle and
// y = data-oy - (Y - data-y0) * data-echelle, which a comment repeats in words.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Globales.h"
#include "Interface.h"
#include "Plan_Reseau.h"

inline constexpr const char* rsdessinsurdonnees =
    "Le dessin du réseau %s remplacerait le fichier %s : choisissez un autre nom de sortie";
inline constexpr const char* rsecrituredessin = "L'écriture du dessin du réseau %s a échoué : l'ancien fichier est conservé";

// The drawing's name: the output name with its extension replaced by ".svg" (added when it
// has none).
std::string Nom_Fichier_Svg(const std::string& nom_sortie);

// The largest of 1, 2 and 5 times a power of ten that is at most `x` (1 for a value that
// is not a positive finite number).
double Valeur_Ronde(double x);

// A length of a scale bar: in kilometres from 1 km, in metres from 1 m, in millimetres below.
std::string Texte_Longueur(double metres);

// The transform of the drawing: where the plan coordinates land.
struct Cadre_Dessin {
  double X0 = 0, Y0 = 0;  // the west and north edges of the points' extent
  double Echelle = 1;     // pixels a metre
  double Ox = 0, Oy = 0;  // where (X0, Y0) lands
  double Largeur = 0, Hauteur = 0;
  double x(double X) const { return Ox + (X - X0) * Echelle; }
  double y(double Y) const { return Oy - (Y - Y0) * Echelle; }
};
Cadre_Dessin Cadre_Du_Plan(const Plan_Reseau& plan);

// The magnification of the ellipses: the round factor that draws the largest semi-axis
// between 12 and 30 pixels under `echelle` (1 without ellipses).
double Facteur_Ellipses(const Plan_Reseau& plan, double echelle);

// The whole SVG document, lines ended by CR LF: handed to `sortie` piece after piece, or
// as one text. The lines of the sights, ellipses and points are formed by pieces on
// `nb_fils` threads (0: one per core), the same bytes on any number.
void Ecrit_Svg(const Plan_Reseau& plan, const std::function<void(std::string_view)>& sortie, int32_t nb_fils = 1);
std::string Texte_Svg(const Plan_Reseau& plan, int32_t nb_fils = 1);

// Writes the drawing through a temporary file that replaces the old one once complete. A
// drawing that cannot be written leaves the old file as it was and is reported in the
// listing and in a message box (the run then ends with a failure status). False then.
bool Ecrit_Dessin(Donnees& d, Interface_Quilom& ui, const Plan_Reseau& plan);

// The drawing of an accepted adjustment: the network as the results left it (the
// residuals of the last listing), its ellipses when the inverse is given, the project's
// name and the run's lines above; written as Ecrit_Dessin does.
bool Dessine_Reseau(Donnees& d, Interface_Quilom& ui, const Terme_Covariance* terme_inverse);
