// Writes a Meal-Master file for trying the import by hand: mmf_generator RECIPES FILE.mmf
#include "MealMasterGenerator.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mmf_generator RECIPES FILE.mmf\n");
        return 2;
    }
    const int recipes = std::atoi(argv[1]);
    const qint64 ingredients = writeMealMasterFile(QString::fromLocal8Bit(argv[2]), recipes);
    std::printf("%d recipes, %lld ingredients\n", recipes, static_cast<long long>(ingredients));
    return 0;
}
