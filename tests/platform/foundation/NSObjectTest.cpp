/*
 * Exercises the registry that creates classes by name, and the NSObject base with its kind checks,
 * description and attached values. The TestReg classes are registered at namespace scope, and the
 * tests share one ClassRegistry. One test adds two entries that name each other as superclass and
 * leaves them there, so checks on the list of names look for particular entries and not for an
 * exact list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/NSObject.h"

namespace {

// Lowest of the chain the tests walk: TestRegPuppy, TestRegDog, TestRegAnimal, NSObject. JV_CLASS
// and registration are separate steps, and a class may have the first without the second.
class TestRegAnimal : public NSObject {
    JV_CLASS(TestRegAnimal, NSObject)
public:
    virtual std::string sound() const { return "..."; }
};
JV_REGISTER_CLASS(TestRegAnimal);

class TestRegDog : public TestRegAnimal {
    JV_CLASS(TestRegDog, TestRegAnimal)
public:
    std::string sound() const override { return "woof"; }
};
JV_REGISTER_CLASS(TestRegDog);

class TestRegPuppy : public TestRegDog {
    JV_CLASS(TestRegPuppy, TestRegDog)
};
JV_REGISTER_CLASS(TestRegPuppy);

// Cannot be instantiated, so it is the case of a class the registry knows but cannot create. It
// also stands beside the animal chain as an unrelated branch.
class TestRegShape : public NSObject {
    JV_CLASS(TestRegShape, NSObject)
public:
    virtual double area() const = 0;
};
JV_REGISTER_ABSTRACT_CLASS(TestRegShape);

// Named by the class macro but never registered.
class TestRegLoner : public TestRegAnimal {
    JV_CLASS(TestRegLoner, TestRegAnimal)
};

// Its constructor always throws, which create() has to turn into a null pointer instead of letting
// the exception reach the caller.
class TestRegThrows : public NSObject {
    JV_CLASS(TestRegThrows, NSObject)
public:
    TestRegThrows() { throw std::runtime_error("no"); }
};
JV_REGISTER_CLASS(TestRegThrows);

// A later registration of a taken name must not replace the first.
[[maybe_unused]] const bool kSecondDog = ClassRegistry::shared().registerClass("TestRegDog", "TestRegShape",
    [] { return std::make_shared<TestRegAnimal>(); });

} // namespace

TEST(ClassRegistryTest, CreatesRegisteredClassesByName)
{
    auto dog = ClassRegistry::shared().create("TestRegDog");
    ASSERT_NE(dog, nullptr);
    EXPECT_STREQ(dog->className(), "TestRegDog");
    // The name alone does not prove the type, so the cast and the overridden sound() confirm that
    // a real TestRegDog was built.
    auto asDog = std::dynamic_pointer_cast<TestRegDog>(dog);
    ASSERT_NE(asDog, nullptr);
    EXPECT_EQ(asDog->sound(), "woof");

    // createAs converts toward a base but not toward a subclass: a puppy is an animal, while a
    // plain animal asked for as a dog gives null.
    EXPECT_NE(ClassRegistry::shared().createAs<TestRegAnimal>("TestRegPuppy"), nullptr);
    EXPECT_EQ(ClassRegistry::shared().createAs<TestRegDog>("TestRegAnimal"), nullptr);
    EXPECT_NE(ClassRegistry::shared().create("NSObject"), nullptr);
}

TEST(ClassRegistryTest, NamesThatCannotBeCreatedGiveNull)
{
    struct Case {
        const char* name;
        // Separates a name the registry lacks from one it holds but cannot turn into an object;
        // create() answers null for both.
        bool known;
    };
    const Case cases[] = {
        { "TestRegNoSuchClass", false },
        { "", false },
        { "testregdog", false }, // names are case-sensitive
        { "TestRegShape", true }, // abstract
        { "TestRegThrows", true }, // its constructor throws
        { "TestRegLoner", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClassRegistry::shared().create(c.name), nullptr);
        EXPECT_EQ(ClassRegistry::shared().hasClass(c.name), c.known);
    }
}

TEST(ClassRegistryTest, FirstRegistrationWins)
{
    // Registering a taken name still returns true, so the return value does not tell whether the
    // new entry was stored.
    EXPECT_TRUE(kSecondDog);
    // The second registration named TestRegShape as superclass and had a factory making a
    // TestRegAnimal. Had it won, this line would read TestRegShape and the createAs below would
    // give null.
    EXPECT_EQ(ClassRegistry::shared().superclassOf("TestRegDog"), "TestRegAnimal");
    EXPECT_NE(ClassRegistry::shared().createAs<TestRegDog>("TestRegDog"), nullptr);
}

TEST(ClassRegistryTest, SuperclassChain)
{
    auto& registry = ClassRegistry::shared();
    EXPECT_EQ(registry.superclassOf("TestRegPuppy"), "TestRegDog");
    EXPECT_EQ(registry.superclassOf("TestRegAnimal"), "NSObject");
    EXPECT_EQ(registry.superclassOf("NSObject"), "");
    // The root and an unknown name both give an empty string; hasClass is what tells them apart.
    EXPECT_EQ(registry.superclassOf("TestRegNoSuchClass"), "");

    struct Case {
        const char* name;
        const char* ancestor;
        bool expected;
    };
    // A class counts as its own subclass. The empty ancestor must not match, even though the empty
    // string is what superclassOf gives for NSObject. An unknown name is under nothing, not even
    // NSObject.
    const Case cases[] = {
        { "TestRegPuppy", "TestRegPuppy", true },
        { "TestRegPuppy", "TestRegDog", true },
        { "TestRegPuppy", "TestRegAnimal", true },
        { "TestRegPuppy", "NSObject", true },
        { "TestRegAnimal", "TestRegDog", false },
        { "TestRegDog", "TestRegShape", false },
        { "TestRegShape", "NSObject", true },
        { "TestRegNoSuchClass", "NSObject", false },
        { "TestRegDog", "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " < " + c.ancestor);
        EXPECT_EQ(registry.isSubclass(c.name, c.ancestor), c.expected);
    }
}

TEST(ClassRegistryTest, LoopOfBadRegistrationsEnds)
{
    auto& registry = ClassRegistry::shared();
    // The superclass is named before it is registered, which is allowed because the link is just a
    // string. With both entries in, the chain runs A, B, A and never reaches NSObject, so a walk
    // without a stop would hang. The null factories do not matter, as neither class is created
    // here.
    registry.registerClass("TestRegLoopA", "TestRegLoopB", nullptr);
    registry.registerClass("TestRegLoopB", "TestRegLoopA", nullptr);
    EXPECT_FALSE(registry.isSubclass("TestRegLoopA", "NSObject"));
    // The loop does not spoil real links: B is one step up from A.
    EXPECT_TRUE(registry.isSubclass("TestRegLoopA", "TestRegLoopB"));
}

TEST(ClassRegistryTest, ClassNamesAreSortedAndComplete)
{
    auto names = ClassRegistry::shared().classNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* name : { "NSObject", "TestRegAnimal", "TestRegDog", "TestRegPuppy", "TestRegShape" })
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(std::find(names.begin(), names.end(), "TestRegLoner"), names.end());
}

TEST(NSObjectTest, KindOfFollowsTheRegisteredChain)
{
    auto puppy = std::make_shared<TestRegPuppy>();
    auto animal = std::make_shared<TestRegAnimal>();
    auto loner = std::make_shared<TestRegLoner>();
    struct Case {
        // Borrowed from the shared pointers above, which must stay alive until the loop is done.
        const NSObject* object;
        const char* name;
        bool kind;
        bool member;
    };
    // Kind follows the chain upward, while member asks for the exact class: a puppy is of kind
    // TestRegDog but not a member of it.
    const Case cases[] = {
        { puppy.get(), "TestRegPuppy", true, true },
        { puppy.get(), "TestRegDog", true, false },
        { puppy.get(), "TestRegAnimal", true, false },
        { puppy.get(), "NSObject", true, false },
        { puppy.get(), "TestRegShape", false, false },
        { animal.get(), "TestRegDog", false, false },
        { animal.get(), "TestRegAnimal", true, true },
        // Unregistered: knows itself and NSObject, not the chain between.
        { loner.get(), "TestRegLoner", true, true },
        { loner.get(), "NSObject", true, false },
        { loner.get(), "TestRegAnimal", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object->className()) + " / " + c.name);
        EXPECT_EQ(c.object->isKindOfClass(c.name), c.kind);
        EXPECT_EQ(c.object->isMemberOfClass(c.name), c.member);
    }
}

TEST(NSObjectTest, DescriptionNamesClassAndAddress)
{
    auto dog = std::make_shared<TestRegDog>();
    char address[32];
    // The text %p produces differs between platforms, so the expected address is formatted here
    // and not written out. The cast is needed because %p takes a void pointer.
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(dog.get()));
    EXPECT_EQ(dog->description(), std::string("<TestRegDog: ") + address + ">");
}

TEST(NSObjectTest, AttachedValuesByKeyAddress)
{
    // The address is the key and the content is ignored. Both hold 0, yet they must act as two
    // separate keys; static storage keeps the addresses fixed.
    static const char kName = 0;
    static const char kCount = 0;
    auto object = std::make_shared<NSObject>();

    EXPECT_FALSE(object->hasAttached(&kName));
    EXPECT_EQ(object->attached<std::string>(&kName), std::nullopt);

    object->setAttached(&kName, std::string("lamp"));
    object->setAttached(&kCount, 3);
    EXPECT_EQ(object->attached<std::string>(&kName), "lamp");
    EXPECT_EQ(object->attached<int>(&kCount), 3);
    // A read of the wrong type finds nothing rather than a converted value.
    EXPECT_EQ(object->attached<long>(&kCount), std::nullopt);

    object->setAttached(&kCount, 4);
    EXPECT_EQ(object->attached<int>(&kCount), 4);

    // Storing an empty std::any removes the entry, so hasAttached turns false just as after
    // removeAttached.
    object->setAttached(&kCount, std::any());
    EXPECT_FALSE(object->hasAttached(&kCount));
    object->removeAttached(&kName);
    EXPECT_FALSE(object->hasAttached(&kName));
    // Removing a key that is already gone must do nothing.
    object->removeAttached(&kName);

    // A null key is ignored: nothing is stored under it and no error is raised.
    object->setAttached(nullptr, 1);
    EXPECT_FALSE(object->hasAttached(nullptr));
}

TEST(NSObjectTest, AttachedValuesLiveAsLongAsTheObject)
{
    static const char kPayload = 0;
    auto payload = std::make_shared<int>(7);
    std::weak_ptr<int> watch = payload;
    auto object = std::make_shared<NSObject>();
    // Moved, so the object holds the last strong reference. A copy would leave the local pointer
    // keeping the int alive, and watch would not expire after reset().
    object->setAttached(&kPayload, std::move(payload));
    EXPECT_FALSE(watch.expired());
    object.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(NSObjectTest, ReplacedValueMayUseTheObjectWhileItGoes)
{
    static const char kSlot = 0;
    struct Seen {
        int calls { 0 };
        bool slotPresent { false };
    };
    // Calls back into the object from its destructor and notes whether the slot was filled at that
    // moment. It is held through a shared_ptr so that copying the holder does not run the
    // destructor again and spoil the count.
    struct Probe {
        Probe(NSObject* object, Seen* seen) : object(object), seen(seen) {}
        ~Probe()
        {
            ++seen->calls;
            seen->slotPresent = object->hasAttached(&kSlot);
        }
        NSObject* object;
        Seen* seen;
    };
    // Declared before the object, so it is destroyed after it and a late Probe destructor could
    // still write here.
    Seen seen;
    auto object = std::make_shared<NSObject>();
    object->setAttached(&kSlot, std::make_shared<Probe>(object.get(), &seen));
    // Would deadlock if the old value died under the object's lock.
    object->setAttached(&kSlot, 1);
    EXPECT_EQ(seen.calls, 1);
    // The new value 1 was already in place when the old one died, so the Probe found the slot
    // filled.
    EXPECT_TRUE(seen.slotPresent);

    object->setAttached(&kSlot, std::make_shared<Probe>(object.get(), &seen));
    object->removeAttached(&kSlot);
    EXPECT_EQ(seen.calls, 2);
    // On removal the entry is taken out first and its value destroyed afterwards, so this time the
    // Probe finds the slot empty.
    EXPECT_FALSE(seen.slotPresent);
}
