#pragma once

class TdataMod;

// Gives the sample cook book more to show: recipes with contributors, preparation times, ingredient
// lines in groups, directions as formatted text, and a few recipes marked for printing.
void fillSampleRecipes(TdataMod& data);
