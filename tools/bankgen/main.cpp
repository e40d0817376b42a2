// Placeholder: writes empty factory banks until the generator lands.
#include <cstdio>
#include <filesystem>
#include <fstream>

int main (int argc, char** argv)
{
    // Without an output directory argument, it writes nothing and returns 2.
    if (argc < 2)
        return 2;
    std::filesystem::path out (argv[1]);
    std::filesystem::create_directories (out / "manifest");
    std::ofstream cpp (out / "FactoryBankData.cpp");
    // Each of the four banks is set to the one-byte array none followed by two zeros.
    cpp << "#include \"FactoryBankData.h\"\nnamespace tamro::factory {\n"
           "static const unsigned char none[1] = {0};\n"
           "const CompressedBank programBank { none, 0, 0 };\n"
           "const CompressedBank fxChainBank { none, 0, 0 };\n"
           "const CompressedBank setupPieceA { none, 0, 0 };\n"
           "const CompressedBank setupPieceB { none, 0, 0 };\n}\n";
    // The stamp holds "ok" and is written only after the source file.
    std::ofstream (out / "manifest" / "done.stamp") << "ok\n";
    return 0;
}
