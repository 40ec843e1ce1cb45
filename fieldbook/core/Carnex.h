// Carnex: the field book of total-station observations.
#pragma once

inline constexpr const char* Titre_Carnex = "Saisie d'observations topographiques";
