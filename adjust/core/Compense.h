// The adjustment proper: unknowns and the structure of the normal equations, the series
// of iterations with their stopping rules, the review of the residuals, the inverse and
// the precisions, the result listings and files.
#pragma once

#include <cstdint>

#include "Calcul.h"
#include "Equations.h"
#include "Globales.h"
#include "Interface.h"
#include "Sorties.h"

class TMC;

inline constexpr const char* rsnombreinconnues = "Nombre d'inconnues               : %8d";
inline constexpr const char* rstaillematrice = "Taille de la matrice normale     : %8d";
inline constexpr const char* rssigma0 = "Sigma_0 avant itération %3d : %12.5f";
inline constexpr const char* rsresiduinitial = "Résidus avant compensation ";
inline constexpr const char* rsresidufinal = "Résidus après compensation ";
inline constexpr const char* rssanssurabondance = "Pas de surabondance : précisions calculées avec sigma 0 = 1";
inline constexpr const char* rsdivergence = "Divergence du calcul";
inline constexpr const char* rsnonconvergence =
    "Le calcul n'a pas convergé après %d itérations : les résultats écrits sont ceux de la dernière";
inline constexpr const char* rsmesuressignalees =
    "%d mesures signalées dans le listing (points confondus, visée verticale, écart type nul ou point dans le "
    "plan d'un cliché) : "
    "elles ne prennent pas part au calcul";
inline constexpr const char* rsetalonnage =
    "Capteur %s : l'étalonnage demandé n'est pas compensé, ses 8 inconnues ne sont reprises par aucune équation";
inline constexpr const char* rserreurcalcul = "Erreur du calcul : %s";

// Largest corrections a solution brought, for the convergence: coordinates in metres,
// orientations and rotations in radians.
struct Corrections {
  double Coordonnees = 0;
  double Angles = 0;
};

// Limits of an iteration series and of convergence.
inline constexpr int32_t Iterations_Max = 10;
inline constexpr double Seuil_Variation_Sigma0 = 0.001;
inline constexpr double Seuil_Correction_Coordonnee = 1e-5;
inline constexpr double Seuil_Correction_Angle = 1e-8;
// With redundancy a series ends when sigma nought changes by less than
// Seuil_Variation_Sigma0 and no correction exceeds these: a millimetre, and an angle that
// turns a sight of 100 m by a millimetre.
inline constexpr double Seuil_Convergence_Coordonnee = 1e-3;
inline constexpr double Seuil_Convergence_Angle = 1e-5;
// An unknown whose reduced pivot falls below this share of its own normal term is held
// at its start value, as one that the measures leave free is. The datum of a network
// that no known point anchors gives ratios of rounding, 1e-16 to 5e-13 (the height of
// the whole network is tied to its distances only through the sphere, by a raise with a
// shrink of the plan that changes a sight by about height x length / R², below 1e-12
// squared); the weakest unknowns of sound networks give 4e-5 and more, a camera on
// three points of one line 8e-8. The ratio of that height grows as the fourth power of
// the network's size: it reaches the threshold for a free network some thirty
// kilometres across (sights of 20 to 40 km), whose height is then no longer held.
inline constexpr double Seuil_Pivot_Relatif = 1e-10;

// The whole adjustment of a run prepared by Prepare_Calcul. Annule when a close of the
// main window was asked during the iterations; Erreur_Donnees when the computation
// diverged (values not finite, points beyond the earth's radius, or corrections that grew
// over a whole series: nothing but the listing is written); Non_Converge when the last
// series reached the bound of its iterations unconverged (the results are written);
// Termine otherwise.
Statut_Calcul Calcul_Compensation(Donnees& d, Interface_Quilom& ui);

// The solver's nodes of the points (`NoeudPoint`): one per point that a measure (active
// or not), an image or a frame names, in point order; a point of the coordinate file that
// none names gets no unknowns, so that a site file shared by several campaigns adjusts
// each of them as if it held only its own points. Gives the number of those nodes.
int32_t Noeuds_Des_Points(Donnees& d);

// Numbers the unknowns (node sizes into the solver) and links the nodes whose unknowns
// meet in an equation; the incidence of the points is gathered in one pass over the
// measures, images and frames. The solver has Noeuds_Des_Points + NbCapteursCalibres
// nodes.
void Structure_Inconnues(Donnees& d, TMC& s);

// One pass over all equations: measures, images, frames, then the point constraints.
void Forme_Normales(Donnees& d, Contexte_Equations& c);
// The pass of the variances of the computed values, once the inverse is formed.
void Calcule_Variances(Donnees& d, Contexte_Equations& c);
// Applies the solution: X := X - d for coordinates, V0 := V0 + d for orientations,
// rotations turned by their corrections. Gives the largest corrections.
Corrections Mise_A_Jour_Inconnues(Donnees& d, TMC& s);
// True when every unknown is finite and every point stays inside the sphere's radius.
bool Valeurs_Finies(const Donnees& d);
// The list of unknowns, "Inconnue 1" to "Inconnue n", in the current folder. False when
// it cannot be written.
bool Sauve_Inverse(Donnees& d, int32_t nb_inconnues);
