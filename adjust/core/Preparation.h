// Preparation of the data of a run: the local system (origin, earth radius, the sphere on
// which every angle is taken), angles in radians, rounds of directions with their
// approximate orientations, and the header of the listing. Also the spherical routines
// that the equations and listings share.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Globales.h"

inline constexpr const char* rsnombrepoints = "Nombre de points                 : %8d";
inline constexpr const char* rsnombremesures = "       de mesures topo           : %8d";
inline constexpr const char* rsnombretours = "       de tours                  : %8d";
inline constexpr const char* rsnombreimages = "       d'images                  : %8d";
inline constexpr const char* rsnombremesuresphoto = "       de mesures photo          : %8d";
inline constexpr const char* rsnombrereperes = "       de repères                : %8d";
inline constexpr const char* rssansv0 = "Mesure horizontale sans v0 : Station %s Visant %s";
inline constexpr const char* rssansorigine =
    "Aucun point et aucune origine donnée : le système local ne peut pas être défini";
inline constexpr const char* rslatitude = "Latitude hors des limites de -90 à 90 degrés : %s";
inline constexpr const char* rsunite = "Unité angulaire inconnue : %d (1 grades, 2 degrés DD.MMSS, 3 degrés décimaux)";
inline constexpr const char* rsechelle =
    "Facteur d'échelle %s (ligne 10 du fichier de configuration) hors des limites de 0.9 à 1.1";
inline constexpr const char* rsorigine =
    "Origine de la projection %s = %s (ligne 9 du fichier de configuration) hors des limites de -1e8 à 1e8 m";
inline constexpr const char* rsechellesansorigine =
    "Facteur d'échelle %s sans origine donnée : un facteur d'échelle autre que 1 demande une origine donnée";
inline constexpr const char* rsaucunemesureactive =
    "Aucune mesure active : aucun point n'est observé, il n'y a rien à compenser";
inline constexpr const char* rspointloinplan =
    "Point %s à %s km en plan de l'origine de la projection %s : le système local ne tient qu'à moins de 1000 km "
    "de son origine";
inline constexpr const char* rspointloinhauteur =
    "Point %s à %s km en hauteur de l'origine de la projection %s : le système local ne tient qu'à moins de 100 km "
    "de son origine";
inline constexpr const char* rspointloinplanhauteur =
    "Point %s à %s km en plan et %s km en hauteur de l'origine de la projection %s : le système local ne tient qu'à "
    "moins de 1000 km en plan et 100 km en hauteur de son origine";
inline constexpr const char* rspointsloinautres = "et %d autres points trop loin de l'origine de la projection";
inline constexpr const char* rsoriginedonnee = "(ligne 9 du fichier de configuration)";
inline constexpr const char* rsoriginecalculee = "(calculée sur les points observés)";

// How far from the origin of the projection the local system of a run holds a point: the
// sphere of the run is the earth's only near its origin.
inline constexpr double Distance_Plan_Maximale = 1e6;
inline constexpr double Distance_Hauteur_Maximale = 1e5;
// The points too far from the origin named one by one, the farthest first.
inline constexpr size_t Points_Loin_Nommes = 20;

// The scale factors a projection may have at its origin.
inline constexpr double Echelle_Minimale = 0.9;
inline constexpr double Echelle_Maximale = 1.1;

// The scale factor and the mean latitude (DD.MMSS) that a run can use; the preparation
// refuses the others, and so does the settings dialog.
bool Echelle_Valide(double echelle);
bool Latitude_Valide(float latitude);

// What a measure of code 1 to 9 reaches of the two points it names: a height difference
// their heights alone; a horizontal distance, a direction, a bearing and a tie of plan
// position their plans alone; a slope distance and a zenith angle both, as an image or a
// frame measure does.
enum : uint8_t { Portee_Plan = 1, Portee_Hauteur = 2 };
uint8_t Portee_Mesure(int32_t code);

// What the measures make of each point (1-based, 0 for none): bits of a point that a
// measure, an image or a frame names (active or not), and of one that an active measure
// reaches (a topographic measure, an image measure, a frame measure, at either end).
enum : uint8_t { Point_Nomme = 1, Point_Atteint = 2 };
std::vector<uint8_t> Atteinte_Des_Points(const Donnees& d);
// The same for its plan and for its height apart, each as the measures' reach gives it:
// an image or a frame names both of its station.
enum : uint8_t { Plan_Nomme = 1, Plan_Atteint = 2, Hauteur_Nomme = 4, Hauteur_Atteint = 8 };
std::vector<uint8_t> Atteinte_Par_Axe(const Donnees& d);

// Earth radius, origin, local coordinates, angles in radians, rounds, listing header.
// The computed origin is that of the points an active measure reaches, in plan that of
// the points whose plan one reaches (of all it reaches when it reaches no plan): points,
// and plans of points, that no measure of the run reaches are kept as read and move
// nothing. Raises ErreurDonnees on an error of the data, and the run then stops: among
// them a run in which no measure is active, and a point whose plan (height) a measure,
// an image or a frame names farther in plan (in height) from the origin than the local
// system holds (Distance_Plan_Maximale, Distance_Hauteur_Maximale).
void Prepare_Calcul(Donnees& d);

// Projection coordinates to local ones, in place, and back.
void Vers_Local(const Donnees& d, double& X, double& Y, double& Z);
void Vers_Projection(const Donnees& d, double& x, double& y, double& z);
// X, Y, Z then X0, Y0, Z0 of every point back to projection coordinates.
void Resultats_Vers_Projection(Donnees& d);

// Angle in [0, 2 pi) of the vector of east component E and north component N, clockwise
// from north.
double Gisement_Composantes(double E, double N);
// Cosine and sine of the central angle between two points given by their local x and y
// divided by the radius.
void Termes_Angle_Sphere(double a1, double b1, double a2, double b2, double& cos_psi, double& sin_psi);
// Bearing at point 1 towards point 2 on the sphere of radius R; x, y in metres.
double Gisement_Sphere(double R, double x1, double y1, double x2, double y2, double cos_psi);
// Approximate orientation of a round: the bearing of station -> target less the direction.
double V0_Approche(const Donnees& d, int32_t station, int32_t vise, double direction);

// Groups the horizontal directions into rounds: each code 7 opens one at its station, each
// code 5 belongs to the round opened last at its own station. Raises ErreurDonnees for a
// code 5 that has no round, after reporting every such line to the listing.
void Forme_Tours(Donnees& d);
