// Built when libpq was not found: the PostgreSQL engine says so.
#include "storage.h"

namespace fizz::server {

std::unique_ptr<Storage> openPostgresStorage(const std::string&, int) {
  throw StorageError("this fizzserver was built without PostgreSQL support (libpq)");
}

}  // namespace fizz::server
