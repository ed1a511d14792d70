/*
 * References copy the object's handle, not its address; a null pointer gives a default handle.
 */
#include "platform/core/object_ref.h"

#include "platform/core/object.h"

namespace platform {

ObjectRef::ObjectRef(Object& object) : handle_(object.handle()) {}

ObjectRef::ObjectRef(Object* object) : handle_(object != nullptr ? object->handle() : Handle{}) {}

}  // namespace platform
