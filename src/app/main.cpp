/*
 * Hands the arguments and standard streams to CitydriveCommand, whose result is the exit code.
 */
#include <iostream>

#include "app/citydrive_command.h"

int main(int argc, char** argv) {
    citydrive::CitydriveCommand command(std::cout, std::cerr, std::cin);
    return command.Run(argc, argv);
}
