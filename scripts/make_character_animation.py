#!/usr/bin/env python3
"""Writes the characters' animation assets: clip files and controllers under assets/animation/.

Run from the repository root: python3 scripts/make_character_animation.py [FOLDER]
(FOLDER: where to write, assets/animation by default; scripts/check_animation_data writes to a
temporary folder and compares.)
The clips are authored here as poses over time. Every limb swings in the plane of the level:
angles are degrees about the bone's z axis, with the character facing +x and its bones at rest
hanging straight (legs and arms point down, spine, neck and head point up). For a hanging limb a
positive angle swings it forward; for the spine, chest, neck and head a positive angle leans
back. The facing itself is turned on the ROOT pivot by a layer of its own.

The skeleton these clips fit is built in content/skeleton.cpp; HIPS_HEIGHT and the pistol's
slide placement must match it.
"""
import json
import math
import os
import sys

HIPS_HEIGHT = 1.85  # hips above the feet at rest (content/skeleton.cpp: kHipsHeight)
SLIDE_REST = (0.0, 0.16, 0.0)  # the pistol slide's local position (content/skeleton.cpp)
SLIDE_BACK = (0.0, 0.08, 0.0)

COMMON = ["spine", "neck", "head", "leftupperarm", "leftlowerarm", "lefthand", "rightupperarm",
          "rightlowerarm", "righthand", "leftupperleg", "leftlowerleg", "leftfoot", "rightupperleg",
          "rightlowerleg", "rightfoot"]
UPPER_BODY = ["spine", "chest", "neck", "head", "leftupperarm", "leftlowerarm", "lefthand",
              "rightupperarm", "rightlowerarm", "righthand"]

TAU = 2.0 * math.pi


def r3(v):
    return round(v, 3)


class Pose:
    """Bone angles (about z, or full (x, y, z) triples) and the hips' offset from rest."""

    def __init__(self, **angles):
        self.angles = {}
        for bone, value in angles.items():
            self.angles[bone] = value
        self.hips = (0.0, 0.0)

    def set(self, bone, z, x=0.0, y=0.0):
        self.angles[bone] = (x, y, z)
        return self

    def euler(self, bone):
        value = self.angles.get(bone, 0.0)
        if isinstance(value, tuple):
            return value
        return (0.0, 0.0, value)


def clip(name, length, loop, pose_at, bones, keys=12, hips_motion=True, events=None, names=None):
    """Samples pose_at(phase 0..1) into keys; names maps generic bone names to the character's."""
    names = names or {}
    tracks = {}
    # A looping clip's last key repeats its first, so the loop closes without a jump.
    times = [length * i / keys for i in range(keys + 1)]
    poses = [pose_at((i % keys) / keys if loop else i / keys) for i in range(keys + 1)]
    for bone in bones:
        keys_out = []
        for t, pose in zip(times, poses):
            x, y, z = pose.euler(bone)
            keys_out.append([r3(t), r3(x), r3(y), r3(z)])
        track = {"rotation": keys_out}
        if bone == "hips" and hips_motion:
            track["position"] = [[r3(t), r3(p.hips[0]), r3(HIPS_HEIGHT + p.hips[1]), 0.0]
                                 for t, p in zip(times, poses)]
        tracks[names.get(bone, bone)] = track
    result = {"name": name, "length": length, "loop": loop, "tracks": tracks}
    if events:
        result["events"] = events
    return result


# ---------------------------------------------------------------------------------------------
# Gaits. One function makes walk, run and sprint: they differ in stride, knee lift, lean, bounce
# and arm drive, so the three read differently at a glance.

def gait(stride, knee, lean, bounce, arm, elbow, head_up=0.0, backwards=False, hip_yaw=4.0):
    def pose_at(phase):
        p = 1.0 - phase if backwards else phase
        s = math.sin(TAU * p)
        c = math.cos(TAU * p)
        pose = Pose()
        # Left leg leads at phase 0.25, right leg half a cycle later.
        for side, shift in (("left", 0.0), ("right", 0.5)):
            sp = math.sin(TAU * (p + shift))
            cp = math.cos(TAU * (p + shift))
            pose.angles[side + "upperleg"] = stride * sp
            # The knee folds while the leg swings forward (cp > 0) and stays soft in stance.
            pose.angles[side + "lowerleg"] = -6.0 - knee * max(0.0, cp) ** 1.5
            pose.angles[side + "foot"] = 12.0 * math.sin(TAU * (p + shift) + 0.6) - 4.0
            # Arms swing against the legs.
            pose.angles[side + "upperarm"] = -arm * sp
            pose.angles[side + "lowerarm"] = elbow + 0.35 * elbow * max(0.0, -sp)
        pose.angles["hips"] = (0.0, hip_yaw * s, 0.0)
        pose.angles["spine"] = (0.0, -hip_yaw * 0.6 * s, lean * 0.5)
        pose.angles["chest"] = (0.0, -hip_yaw * 0.6 * s, lean * 0.5 + 1.5 * math.cos(2 * TAU * p))
        pose.angles["neck"] = 0.0
        pose.angles["head"] = -lean * 0.6 + head_up
        pose.hips = (0.0, bounce * 0.5 * (math.cos(2 * TAU * p) - 1.0))
        return pose
    return pose_at


def idle(breath=1.0, guard=False):
    def pose_at(phase):
        b = math.sin(TAU * phase)
        pose = Pose()
        pose.angles["spine"] = 0.8 * b * breath
        pose.angles["chest"] = -1.2 * b * breath
        pose.angles["head"] = 0.6 * b
        pose.angles["leftupperleg"] = 5.0
        pose.angles["leftlowerleg"] = -5.0
        pose.angles["leftfoot"] = 0.0
        pose.angles["rightupperleg"] = -5.0
        pose.angles["rightlowerleg"] = -4.0
        pose.angles["rightfoot"] = 0.0
        pose.angles["leftupperarm"] = 6.0 + 1.5 * b
        pose.angles["leftlowerarm"] = 25.0 if guard else 12.0
        pose.angles["rightupperarm"] = 8.0 - 1.0 * b
        pose.angles["rightlowerarm"] = 30.0 if guard else 18.0
        pose.hips = (0.0, -0.015 * (1.0 - math.cos(TAU * phase)) * 0.5)
        return pose
    return pose_at


def run_out(lead):
    """A sprint braked to a stop: the body leans back and the lead leg plants ahead."""
    trail = "right" if lead == "left" else "left"

    def pose_at(t):
        ease = 1.0 - (1.0 - t) ** 2
        brake = math.sin(math.pi * min(1.0, t * 1.4))
        pose = Pose()
        pose.angles["spine"] = -18.0 * (1.0 - ease) + 14.0 * brake
        pose.angles["chest"] = -8.0 * (1.0 - ease) + 8.0 * brake
        pose.angles["head"] = 6.0 * (1.0 - ease) - 6.0 * brake
        pose.angles[lead + "upperleg"] = 38.0 * (1.0 - ease) + 8.0
        pose.angles[lead + "lowerleg"] = -10.0 - 10.0 * brake
        pose.angles[lead + "foot"] = 18.0 * brake
        pose.angles[trail + "upperleg"] = -30.0 * (1.0 - ease) - 6.0
        pose.angles[trail + "lowerleg"] = -45.0 * (1.0 - ease) - 8.0
        pose.angles[trail + "foot"] = -10.0 * (1.0 - ease)
        pose.angles["leftupperarm"] = 35.0 * brake + 5.0
        pose.angles["leftlowerarm"] = 40.0 + 20.0 * brake
        pose.angles["rightupperarm"] = -20.0 * brake + 8.0
        pose.angles["rightlowerarm"] = 30.0 + 30.0 * brake
        pose.hips = (-0.06 * brake, -0.16 * (1.0 - ease) - 0.05 * brake)
        return pose
    return pose_at


def body_hit(strength=1.0, doubled=False):
    """A round in the torso: a sharp jolt, then a recovery."""
    def pose_at(t):
        jolt = math.sin(math.pi * min(1.0, t / 0.3)) if t < 0.3 else max(0.0, 1.0 - (t - 0.3) / 0.7) ** 2
        sign = -1.0 if doubled else 1.0
        pose = Pose()
        pose.angles["spine"] = sign * 14.0 * jolt * strength
        pose.angles["chest"] = sign * 22.0 * jolt * strength
        pose.angles["neck"] = sign * 8.0 * jolt
        pose.angles["head"] = sign * 16.0 * jolt
        pose.angles["leftupperarm"] = 25.0 * jolt + 6.0
        pose.angles["leftlowerarm"] = 60.0 * jolt + 12.0
        pose.angles["rightupperarm"] = 20.0 * jolt + 8.0
        pose.angles["rightlowerarm"] = 50.0 * jolt + 18.0
        pose.angles["leftupperleg"] = 12.0 * jolt + 5.0
        pose.angles["leftlowerleg"] = -24.0 * jolt - 5.0
        pose.angles["leftfoot"] = 8.0 * jolt
        pose.angles["rightupperleg"] = 6.0 * jolt - 5.0
        pose.angles["rightlowerleg"] = -18.0 * jolt - 4.0
        pose.angles["rightfoot"] = 8.0 * jolt
        pose.hips = (-0.12 * jolt * strength * (-1.0 if doubled else 1.0), -0.12 * jolt)
        return pose
    return pose_at


def limb_hit():
    """A round in a leg or an arm: the right knee buckles and the arm flinches."""
    def pose_at(t):
        k = math.sin(math.pi * min(1.0, t / 0.35)) if t < 0.35 else max(0.0, 1.0 - (t - 0.35) / 0.65)
        pose = Pose()
        pose.angles["spine"] = -8.0 * k
        pose.angles["chest"] = 6.0 * k
        pose.angles["head"] = -10.0 * k
        pose.angles["rightupperleg"] = 28.0 * k - 5.0
        pose.angles["rightlowerleg"] = -55.0 * k - 4.0
        pose.angles["rightfoot"] = 15.0 * k
        pose.angles["leftupperleg"] = -8.0 * k + 5.0
        pose.angles["leftlowerleg"] = -10.0 * k - 5.0
        pose.angles["leftupperarm"] = -25.0 * k + 6.0
        pose.angles["leftlowerarm"] = 45.0 * k + 12.0
        pose.angles["rightupperarm"] = 15.0 * k + 8.0
        pose.angles["rightlowerarm"] = 30.0 * k + 18.0
        pose.hips = (0.0, -0.2 * k)
        return pose
    return pose_at


def stun():
    """Dazed: hunched, knees soft, the head rolling, coming back upright at the end."""
    def pose_at(t):
        hold = math.sin(math.pi * t) ** 0.6
        roll = math.sin(TAU * 1.5 * t)
        pose = Pose()
        pose.angles["spine"] = -12.0 * hold
        pose.angles["chest"] = (0.0, 8.0 * roll * hold, -10.0 * hold)
        pose.angles["neck"] = -6.0 * hold
        pose.angles["head"] = (0.0, 12.0 * roll * hold, -14.0 * hold + 5.0 * roll)
        pose.angles["leftupperarm"] = 4.0
        pose.angles["leftlowerarm"] = 14.0 + 10.0 * hold
        pose.angles["rightupperarm"] = 10.0 * hold + 6.0
        pose.angles["rightlowerarm"] = 24.0 + 16.0 * hold
        pose.angles["leftupperleg"] = 16.0 * hold + 4.0
        pose.angles["leftlowerleg"] = -26.0 * hold - 5.0
        pose.angles["leftfoot"] = 10.0 * hold
        pose.angles["rightupperleg"] = 10.0 * hold - 5.0
        pose.angles["rightlowerleg"] = -22.0 * hold - 4.0
        pose.angles["rightfoot"] = 10.0 * hold
        pose.hips = (0.03 * roll * hold, -0.16 * hold)
        return pose
    return pose_at


# ---------------------------------------------------------------------------------------------
# Aiming: the pistol arm points along the aim direction theta (0 level ahead, +90 up, -90 down)
# in the character's facing frame. The torso and head follow part of the way.

def aim_pose(theta, recoil=0.0, two_handed=True):
    pose = Pose()
    spine = 0.10 * theta + 3.0 * recoil
    chest = 0.14 * theta + 5.0 * recoil
    torso = spine + chest
    pose.angles["spine"] = spine
    pose.angles["chest"] = chest
    pose.angles["neck"] = 0.1 * theta
    pose.angles["head"] = 0.45 * theta - torso - 0.1 * theta + 3.0 * recoil
    arm_world = 90.0 + theta + 10.0 * recoil
    pose.angles["rightupperarm"] = arm_world - torso
    pose.angles["rightlowerarm"] = 4.0 + 16.0 * recoil
    pose.angles["righthand"] = 8.0 * recoil
    if two_handed:
        pose.angles["leftupperarm"] = arm_world - torso - 22.0
        pose.angles["leftlowerarm"] = 38.0 + 10.0 * recoil
        pose.angles["lefthand"] = -10.0
    else:
        pose.angles["leftupperarm"] = 8.0
        pose.angles["leftlowerarm"] = 18.0
        pose.angles["lefthand"] = 0.0
    return pose


def still(pose):
    return lambda _phase: pose


def recoil_clip(name, theta, names, two_handed=True):
    """Kick up fast, come back slower: one shot's recoil, held at the rest of the aim."""
    def pose_at(t):
        k = min(1.0, t / 0.12) if t < 0.12 else max(0.0, 1.0 - (t - 0.12) / 0.4) ** 1.5
        return aim_pose(theta, recoil=k, two_handed=two_handed)
    return clip(name, 0.5, False, pose_at, UPPER_BODY_GENERIC, keys=10, names=names)


UPPER_BODY_GENERIC = ["spine", "chest", "neck", "head", "leftupperarm", "leftlowerarm", "lefthand",
                      "rightupperarm", "rightlowerarm", "righthand"]
FULL_BODY_GENERIC = ["hips", "spine", "chest", "neck", "head", "leftupperarm", "leftlowerarm",
                     "lefthand", "rightupperarm", "rightlowerarm", "righthand", "leftupperleg",
                     "leftlowerleg", "leftfoot", "rightupperleg", "rightlowerleg", "rightfoot"]
AIM_DIRECTIONS = [("AimUp", 90.0), ("AimHighUp", 60.0), ("AimHigh", 30.0), ("AimLevel", 0.0),
                  ("AimLow", -30.0), ("AimLowDown", -60.0), ("AimDown", -88.0)]


def aim_clips(names, two_handed=True, prefix=""):
    clips = []
    for label, theta in AIM_DIRECTIONS:
        clips.append(clip(prefix + label, 1.0, True, still(aim_pose(theta, two_handed=two_handed)),
                          UPPER_BODY_GENERIC, keys=1, names=names))
        clips.append(recoil_clip(prefix + "Fire" + label[3:], theta, names, two_handed))
    return clips


def aim_blend(prefix, parameters=("Aimh", "Aimv"), fire=False):
    """Directions on both sides map to the same pose: the facing layer turns the body."""
    children = []
    for label, theta in AIM_DIRECTIONS:
        name = prefix + ("Fire" + label[3:] if fire else label)
        rad = math.radians(theta)
        for side in (1.0, -1.0):
            x = r3(side * math.cos(rad))
            y = r3(math.sin(rad))
            if abs(theta) >= 88.0 and side < 0:
                continue
            children.append({"clip": name, "position": [x, y]})
    return {"parameters": list(parameters), "mode": "directional", "children": children}


def carry_pose(names):
    # Not aiming: the pistol hangs ready at the right side, muzzle down and forward.
    def pose_at(_phase):
        pose = Pose()
        pose.angles["rightupperarm"] = 12.0
        pose.angles["rightlowerarm"] = 38.0
        pose.angles["righthand"] = -10.0
        return pose
    return clip("Carry", 1.0, True, pose_at, ["rightupperarm", "rightlowerarm", "righthand"], keys=1,
                names=names)


def one_hand_turn(name, twist, names):
    """The aim swings across: one hand keeps the pistol up while the chest winds through."""
    def pose_at(t):
        k = math.sin(math.pi * t)
        pose = aim_pose(15.0 * k, two_handed=False)
        pose.angles["chest"] = (0.0, twist * (1.0 - t), pose.euler("chest")[2])
        pose.angles["rightupperarm"] = pose.euler("rightupperarm")[2] + 25.0 * k
        pose.angles["head"] = (0.0, -twist * 0.5 * (1.0 - t), pose.euler("head")[2])
        return pose
    return clip(name, 0.5, False, pose_at, UPPER_BODY_GENERIC, keys=10, names=names)


def facing_clips():
    return [
        {"name": "FaceRight", "length": 1.0, "loop": True, "tracks": {"ROOT": {"rotation": [[0, 0, 0, 0]]}}},
        {"name": "FaceLeft", "length": 1.0, "loop": True, "tracks": {"ROOT": {"rotation": [[0, 0, 180, 0]]}}},
    ]


# ---------------------------------------------------------------------------------------------
# Melee. The hitman's clips are authored facing the gunman he holds, who stands 1.65 units ahead
# (the pull keeps him there); the gunman's face the hitman the same way. Both facing layers keep
# the pair turned to each other while the grip lasts, so each clip serves the grab to either side.
# Poses are keyed at a few moments and eased between them.

def _ease(u):
    return u * u * (3.0 - 2.0 * u)


def _mix(a, b, u):
    if isinstance(a, tuple) or isinstance(b, tuple):
        a = a if isinstance(a, tuple) else (0.0, 0.0, a)
        b = b if isinstance(b, tuple) else (0.0, 0.0, b)
        return tuple(x + (y - x) * u for x, y in zip(a, b))
    return a + (b - a) * u


def keyed(moments):
    """moments: [(phase 0..1, {bone: angle, "hips_at": (dx, dy)})]; eased between them."""
    def pose_at(phase):
        i = 0
        while i < len(moments) - 2 and phase > moments[i + 1][0]:
            i += 1
        (t0, a), (t1, b) = moments[i], moments[i + 1]
        u = 0.0 if t1 <= t0 else _ease(min(1.0, max(0.0, (phase - t0) / (t1 - t0))))
        pose = Pose()
        for bone in set(a) | set(b):
            if bone == "hips_at":
                continue
            pose.angles[bone] = _mix(a.get(bone, 0.0), b.get(bone, 0.0), u)
        ha, hb = a.get("hips_at", (0.0, 0.0)), b.get("hips_at", (0.0, 0.0))
        pose.hips = (_mix(ha[0], hb[0], u), _mix(ha[1], hb[1], u))
        return pose
    return pose_at


def arm_toward(torso, world):
    """The upper arm's angle that points the arm world degrees forward of straight down, on a
    torso leaning back by torso degrees (negative: forward)."""
    return world - torso


# The hitman's judo grip: left hand on the collar, the pistol drawn in to his chest, feet wide.
GRIP = {"spine": -4.0, "chest": -6.0, "neck": 2.0, "head": 8.0,
        "leftupperarm": arm_toward(-10.0, 78.0), "leftlowerarm": 18.0, "lefthand": -20.0,
        "rightupperarm": arm_toward(-10.0, 30.0), "rightlowerarm": 105.0, "righthand": -30.0,
        "leftupperleg": 22.0, "leftlowerleg": -18.0, "leftfoot": -4.0,
        "rightupperleg": -16.0, "rightlowerleg": -10.0, "rightfoot": 6.0,
        "hips_at": (0.0, -0.12)}
# Kneeling over a thrown gunman: right knee down, leaning in, the pistol pointed at the head on
# the floor ahead; the left hand pins his chest.
PIN = {"hips": 0.0, "spine": -22.0, "chest": -24.0, "neck": 10.0, "head": 22.0,
       "leftupperarm": arm_toward(-46.0, 38.0), "leftlowerarm": 10.0, "lefthand": -10.0,
       "rightupperarm": arm_toward(-46.0, 24.0), "rightlowerarm": 6.0, "righthand": 2.0,
       "leftupperleg": 84.0, "leftlowerleg": -86.0, "leftfoot": 2.0,
       "rightupperleg": -8.0, "rightlowerleg": -92.0, "rightfoot": -40.0,
       "hips_at": (0.05, -1.02)}
STAND = {"leftupperleg": 5.0, "leftlowerleg": -5.0, "rightupperleg": -5.0, "rightlowerleg": -4.0,
         "leftupperarm": 6.0, "leftlowerarm": 12.0, "rightupperarm": 12.0, "rightlowerarm": 38.0,
         "righthand": -10.0}


def with_(base, **changes):
    pose = dict(base)
    pose.update(changes)
    return pose


def hitman_melee_clips(n):
    full = FULL_BODY_GENERIC
    reach = with_(GRIP, leftupperarm=arm_toward(-14.0, 84.0), leftlowerarm=6.0,
                  rightupperarm=arm_toward(-14.0, 70.0), rightlowerarm=40.0,
                  spine=-6.0, chest=-8.0, leftupperleg=30.0, leftlowerleg=-14.0,
                  rightupperleg=-20.0, hips_at=(0.32, -0.16))
    grab = keyed([(0.0, STAND), (0.55, reach), (1.0, GRIP)])
    sway = lambda phase: keyed([(0.0, GRIP), (0.5, with_(GRIP, spine=-1.0, chest=-3.0, head=5.0,
                                                          leftlowerarm=26.0, hips_at=(-0.05, -0.1))),
                                (1.0, GRIP)])(phase)
    # Over the hip: he turns in under the gunman, loads him on his right hip, pulls him across
    # with the collar hand and sweeps him over onto his back, then goes down on one knee.
    turn_in = with_(GRIP, hips=(0.0, 55.0, 0.0), spine=-12.0, chest=-10.0,
                    leftupperarm=arm_toward(-22.0, 96.0), leftlowerarm=30.0,
                    leftupperleg=34.0, leftlowerleg=-40.0, rightupperleg=20.0, rightlowerleg=-46.0,
                    hips_at=(0.45, -0.42))
    load = with_(turn_in, hips=(0.0, 80.0, 0.0), spine=-30.0, chest=-26.0, head=20.0,
                 leftupperarm=arm_toward(-56.0, 20.0), leftlowerarm=50.0,
                 rightupperarm=arm_toward(-56.0, 40.0), rightlowerarm=90.0,
                 leftupperleg=28.0, leftlowerleg=-24.0, rightupperleg=14.0, rightlowerleg=-20.0,
                 hips_at=(0.5, -0.28))
    sweep = with_(load, hips=(0.0, 40.0, 0.0), spine=-34.0, chest=-30.0,
                  leftupperarm=arm_toward(-64.0, -10.0), leftlowerarm=30.0,
                  leftupperleg=60.0, leftlowerleg=-70.0, rightupperleg=-4.0, rightlowerleg=-60.0,
                  hips_at=(0.3, -0.7))
    throw = keyed([(0.0, GRIP), (0.25, turn_in), (0.5, load), (0.72, sweep), (1.0, PIN)])
    pin = lambda phase: keyed([(0.0, PIN), (0.5, with_(PIN, spine=-20.0, head=20.0, hips_at=(0.05, -1.0))),
                               (1.0, PIN)])(phase)
    # Stage-1 execution: still holding the collar he brings the pistol to the gunman's temple,
    # fires (0.32 s of 1.1), lets go as the gunman drops and steps back into his stance; the
    # step in is taken back by the root's correction after 0.73 s.
    # The muzzle stops a hand's breadth short of the temple, so the shot meets the head.
    muzzle = with_(GRIP, spine=0.0, chest=-4.0, head=4.0,
                   rightupperarm=arm_toward(-4.0, 95.0), rightlowerarm=4.0, righthand=-4.0,
                   leftupperarm=arm_toward(-4.0, 82.0), hips_at=(-0.25, -0.1))
    fired = with_(muzzle, rightupperarm=arm_toward(-4.0, 108.0), rightlowerarm=24.0, righthand=10.0,
                  head=-2.0, spine=2.0)
    let_go = with_(fired, leftupperarm=20.0, leftlowerarm=30.0, rightupperarm=arm_toward(-4.0, 70.0),
                   rightlowerarm=30.0, spine=-2.0, chest=-2.0, leftupperleg=14.0, rightupperleg=-10.0,
                   hips_at=(0.12, -0.05))
    kill1 = keyed([(0.0, GRIP), (0.26, muzzle), (0.29, muzzle), (0.33, fired), (0.45, with_(muzzle, rightlowerarm=12.0)),
                   (0.66, let_go), (1.0, with_(STAND, hips_at=(0.0, 0.0)))])
    # Stage-2 execution: the pistol pressed to the head of the thrown gunman, fired (0.25 s of
    # 0.85), then he gets up.
    press = with_(PIN, rightupperarm=arm_toward(-46.0, 18.0), rightlowerarm=2.0)
    kick = with_(press, rightupperarm=arm_toward(-46.0, 34.0), rightlowerarm=22.0, righthand=12.0, head=16.0)
    rise = with_(STAND, spine=-8.0, chest=-6.0, leftupperleg=30.0, leftlowerleg=-40.0,
                 rightupperleg=-10.0, rightlowerleg=-30.0, rightupperarm=40.0, rightlowerarm=50.0,
                 hips_at=(0.05, -0.4))
    kill2 = keyed([(0.0, PIN), (0.22, press), (0.28, press), (0.33, kick), (0.45, press), (0.75, rise),
                   (1.0, with_(STAND, hips_at=(0.0, 0.0)))])
    return [
        clip("JudoGrab", 0.45, False, grab, full, keys=9, names=n),
        clip("KumiKata", 1.6, True, sway, full, keys=8, names=n),
        clip("HipThrow", 0.9, False, throw, full, keys=18, names=n),
        clip("ThrowPin", 1.4, True, pin, full, keys=6, names=n),
        clip("JudoKillStanding", 1.1, False, kill1, full, keys=44, names=n),
        clip("JudoKillOnFloor", 0.85, False, kill2, full, keys=34, names=n),
    ]


# The held gunman: gripped by the collar, leaning away, both hands clawing at the hitman's arm.
HELD = {"spine": 8.0, "chest": 6.0, "neck": -4.0, "head": -6.0,
        "leftupperarm": arm_toward(14.0, 70.0), "leftlowerarm": 50.0, "lefthand": 10.0,
        "rightupperarm": arm_toward(14.0, 58.0), "rightlowerarm": 60.0, "righthand": 10.0,
        "leftupperleg": 10.0, "leftlowerleg": -22.0, "rightupperleg": -14.0, "rightlowerleg": -18.0,
        "rightfoot": 8.0, "hips_at": (-0.06, -0.12)}
# Thrown flat on his back, head towards the hitman, arms flung out.
FLOOR = {"hips": (180.0, 0.0, -90.0), "spine": 4.0, "chest": 2.0, "neck": 6.0, "head": 10.0,
         "leftupperarm": 120.0, "leftlowerarm": 20.0, "rightupperarm": 70.0, "rightlowerarm": 30.0,
         "leftupperleg": 10.0, "leftlowerleg": -16.0, "rightupperleg": -4.0, "rightlowerleg": -8.0,
         "leftfoot": 20.0, "rightfoot": 20.0, "hips_at": (-1.17, -1.55)}
# Shot in a standing grip: he falls back, away from the hitman, and lies still.
DOWN_BACK = {"hips": 86.0, "spine": 6.0, "chest": 4.0, "neck": 8.0, "head": 18.0,
             "leftupperarm": 150.0, "leftlowerarm": 20.0, "rightupperarm": 100.0, "rightlowerarm": 40.0,
             "leftupperleg": 16.0, "leftlowerleg": -30.0, "rightupperleg": 4.0, "rightlowerleg": -12.0,
             "leftfoot": 20.0, "rightfoot": 10.0, "hips_at": (-0.6, -1.52)}


def gunman_melee_clips(n):
    full = FULL_BODY_GENERIC
    held = lambda phase: keyed([(0.0, HELD), (0.5, with_(HELD, spine=12.0, head=-10.0, leftlowerarm=70.0,
                                                          rightupperarm=arm_toward(16.0, 40.0), hips_at=(-0.1, -0.14))),
                                (1.0, HELD)])(phase)
    pulled = with_(HELD, spine=-14.0, chest=-10.0, head=-4.0, leftupperleg=30.0, leftlowerleg=-10.0,
                   rightupperleg=-24.0, hips_at=(0.3, -0.05))
    over = {"hips": (90.0, 0.0, -60.0), "spine": -10.0, "chest": -8.0, "head": -20.0,
            "leftupperarm": 150.0, "leftlowerarm": 30.0, "rightupperarm": 110.0, "rightlowerarm": 40.0,
            "leftupperleg": 20.0, "leftlowerleg": -50.0, "rightupperleg": 40.0, "rightlowerleg": -60.0,
            "hips_at": (0.7, 0.15)}
    falling = with_(FLOOR, hips=(160.0, 0.0, -84.0), leftupperleg=40.0, leftlowerleg=-40.0,
                    rightupperleg=30.0, rightlowerleg=-30.0, hips_at=(-0.6, -0.9))
    thrown = keyed([(0.0, HELD), (0.25, pulled), (0.52, over), (0.78, falling), (0.86, FLOOR),
                    (0.92, with_(FLOOR, hips_at=(-1.17, -1.45))), (1.0, FLOOR)])
    on_floor = lambda phase: keyed([(0.0, FLOOR), (0.5, with_(FLOOR, head=16.0, leftlowerarm=30.0)),
                                    (1.0, FLOOR)])(phase)
    # The pistol at his head: he turns his face away.
    flinch = with_(HELD, head=(0.0, 0.0, 14.0), neck=6.0, spine=10.0,
                   leftupperarm=arm_toward(16.0, 50.0), leftlowerarm=40.0,
                   rightupperarm=arm_toward(16.0, 40.0), rightlowerarm=50.0)
    executed = keyed([(0.0, HELD), (1.0, flinch)])
    snapped = with_(flinch, head=(0.0, 0.0, 40.0), neck=20.0, chest=14.0, spine=14.0,
                    leftupperarm=60.0, rightupperarm=40.0, leftlowerarm=20.0, rightlowerarm=20.0)
    buckle = with_(DOWN_BACK, hips=30.0, hips_at=(-0.3, -0.9), leftupperleg=60.0, leftlowerleg=-100.0,
                   rightupperleg=50.0, rightlowerleg=-90.0, head=30.0)
    killed = keyed([(0.0, flinch), (0.08, snapped), (0.45, buckle), (0.75, DOWN_BACK),
                    (0.85, with_(DOWN_BACK, hips_at=(-0.6, -1.45))), (1.0, DOWN_BACK)])
    executed_down = keyed([(0.0, FLOOR), (1.0, with_(FLOOR, head=(0.0, 20.0, 4.0), leftupperarm=90.0))])
    killed_down = keyed([(0.0, with_(FLOOR, head=(0.0, 20.0, 4.0), leftupperarm=90.0)),
                         (0.1, with_(FLOOR, head=(0.0, 28.0, 26.0), chest=8.0, leftupperarm=140.0,
                                     leftupperleg=24.0, hips_at=(-1.2, -1.47))),
                         (0.5, with_(FLOOR, head=(0.0, 30.0, 8.0), leftupperarm=130.0, rightupperarm=100.0)),
                         (1.0, with_(FLOOR, head=(0.0, 30.0, 8.0), leftupperarm=130.0, rightupperarm=100.0))])
    return [
        clip("Held", 1.2, True, held, full, keys=8, names=n),
        clip("Thrown", 0.9, False, thrown, full, keys=18, names=n),
        clip("OnTheFloor", 1.4, True, on_floor, full, keys=6, names=n),
        clip("ExecutedStanding", 0.36, False, executed, full, keys=4, names=n),
        clip("KilledStanding", 1.3, False, killed, full, keys=26, names=n),
        clip("ExecutedOnFloor", 0.28, False, executed_down, full, keys=4, names=n),
        clip("KilledOnFloor", 1.0, False, killed_down, full, keys=16, names=n),
    ]


# ---------------------------------------------------------------------------------------------
# Controllers

def param(name, kind, default=None):
    p = {"name": name, "type": kind}
    if default is not None:
        p["default"] = default
    return p


PLAYER_PARAMETERS = [
    param("Move", "float"), param("Aimh", "float"), param("Aimv", "float"),
    param("Are We Aiming?", "int"), param("Jump", "trigger"), param("Grounded", "bool"),
    param("Hitground", "bool"), param("HitAbove", "bool"), param("BodyHit", "bool"),
    param("Punch1", "bool"), param("Kick1", "bool"), param("FaceRight", "bool", True),
    param("FaceLeft", "bool"), param("AimMagnitude", "float"), param("StandingStill", "bool"),
    param("AimRight", "bool"), param("AimBottomRight", "bool"), param("AimDown", "bool"),
    param("AimLeft", "bool"), param("AimBottomLeft", "bool"), param("Fire", "bool"),
    param("LeftHand", "bool"), param("ReturnR", "bool"), param("RightHand", "bool"),
    param("ReturnL", "bool"), param("Sprint", "bool"), param("SprintLeftEnd", "bool"),
    param("SprintRightEnd", "bool"), param("Shot", "float"), param("SpecialGrabRight", "bool"),
    param("SpecialGrabLeft", "bool"), param("Judo", "bool"), param("ShieldMelee", "int"),
    param("MeleeKill", "bool"), param("EnemyDead", "bool"), param("RunShotTimer", "float"),
]

ENEMY_PARAMETERS = [
    param("Move", "float"), param("Aimh", "float"), param("Aimv", "float"),
    param("Are We Aiming?", "int"), param("Jump", "trigger"), param("LimbHit", "bool"),
    param("BodyHit", "bool"), param("Grounded", "bool"), param("Hitground", "bool"),
    param("HitAbove", "bool"), param("FaceRight", "bool", True), param("FaceLeft", "bool"),
    param("AimMagnitude", "float"), param("StandingStill", "bool"), param("AimRight", "bool"),
    param("AimBottomRight", "bool"), param("AimDown", "bool"), param("AimLeft", "bool"),
    param("AimBottomLeft", "bool"), param("Fire", "bool"), param("MeleedRight", "bool"),
    param("MeleedLeft", "bool"), param("Judo", "bool"), param("ShieldMelee", "int"),
    param("MeleeKill", "bool"), param("Distance", "float"), param("SpawnedTopRight", "bool"),
    param("SpawnedTopLeft", "bool"),
]


def to(state, duration=0.0, conditions=None, exit_time=None):
    t = {"to": state, "duration": duration}
    if exit_time is not None:
        t["exitTime"] = exit_time
    if conditions:
        t["conditions"] = conditions
    return t


def back_to_locomotion(extra=None, exit_time=1.0, duration=0.2):
    extra = extra or []
    return [to("Locomotion.Right", duration, extra + [["FaceRight", "true"]], exit_time),
            to("Locomotion.Left", duration, extra + [["FaceLeft", "true"]], exit_time),
            to("Locomotion.Right", duration, extra, exit_time)]


def locomotion_blend(facing, steps):
    """steps: (control value, clip) for facing right; facing left mirrors the values."""
    sign = 1.0 if facing == "Right" else -1.0
    children = [{"clip": c, "threshold": r3(sign * v)} for v, c in steps]
    return {"parameter": "Move", "children": children}


def facing_layer(melee=None):
    """melee: the hold flags ("SpecialGrabRight", "SpecialGrabLeft") and what must be clear to let
    go of the facing (the hitman's grip). While he holds a gunman he faces him, whatever his aim."""
    layer = {"name": "Facing", "weight": 1, "mask": ["ROOT"], "defaultState": "Right",
             "states": [
                 {"name": "Right", "clip": "FaceRight", "transitions": [to("Left", 0.18, [["FaceLeft", "true"]])]},
                 {"name": "Left", "clip": "FaceLeft", "transitions": [to("Right", 0.18, [["FaceRight", "true"]])]},
             ]}
    if melee:
        (right_flag, left_flag), free = melee
        for side, flag in (("Right", right_flag), ("Left", left_flag)):
            layer["states"].append({"name": "Melee" + side, "clip": "Face" + side, "transitions": [
                to("Right", 0.18, free + [["FaceRight", "true"]]), to("Left", 0.18, free + [["FaceLeft", "true"]])]})
        layer["anyState"] = [to("MeleeRight", 0.12, [[right_flag, "true"]]),
                             to("MeleeLeft", 0.12, [[left_flag, "true"]])]
    return layer


def empty_clip(name):
    """A clip that keys nothing: a layer playing it leaves the layers below it to show."""
    return {"name": name, "length": 1.0, "loop": True, "tracks": {}}


# The hitman is free of melee when no grip, no grab and no execution is on.
HITMAN_FREE = [["ShieldMelee", "==", 0], ["MeleeKill", "false"], ["SpecialGrabRight", "false"],
               ["SpecialGrabLeft", "false"]]
# A gunman is in melee from the grab to his death.
GUNMAN_FREE = [["MeleedRight", "false"], ["MeleedLeft", "false"], ["MeleeKill", "false"]]


def upper_layer(mask, behaviours, one_hand=False, melee=None):
    """melee: (the conditions of being free of melee, [conditions that start it]); while in
    melee the upper layer plays nothing and the base layer's melee clip shows whole."""
    aiming = [["Are We Aiming?", "==", 1]]
    free = melee[0] if melee else []
    states = [
        {"name": "Relaxed", "clip": "Carry", "behaviours": behaviours.get("Relaxed", []),
         "transitions": [to("AimFire", 0.05, [["Fire", "true"]]), to("Aiming", 0.15, aiming)]},
        {"name": "Aiming", "blend": aim_blend(""), "behaviours": behaviours.get("Aiming", []),
         "transitions": [to("AimFire", 0.03, [["Fire", "true"]]),
                         to("Relaxed", 0.3, [["Are We Aiming?", "==", 0]])]
         + ([to("OneHandLeft", 0.1, [["LeftHand", "true"]]), to("OneHandRight", 0.1, [["RightHand", "true"]])]
            if one_hand else [])},
        {"name": "AimFire", "blend": aim_blend("", fire=True), "behaviours": behaviours.get("AimFire", []),
         "transitions": [to("AimFire", 0.02, [["Fire", "true"]], 0.7),
                         to("Relaxed", 0.25, [["Fire", "false"], ["Are We Aiming?", "==", 0]], 0.3),
                         to("Aiming", 0.15, [["Fire", "false"]], 0.3)]},
        {"name": "Hit", "clip": "BodyHitUpper", "transitions": [
            to("Aiming", 0.2, aiming, 1.0), to("Relaxed", 0.2, None, 1.0)]},
    ]
    if one_hand:
        for side, flag in (("Left", "LeftHand"), ("Right", "RightHand")):
            states.append({"name": "OneHand" + side, "clip": "OneHand" + side,
                           "behaviours": behaviours.get("OneHand" + side, []),
                           "transitions": [to("Aiming", 0.15, [[flag, "false"]], 0.6),
                                           to("AimFire", 0.03, [["Fire", "true"]])]})
    any_state = [to("Hit", 0.05, [["BodyHit", "true"]] + free)]
    if melee:
        states.append({"name": "Melee", "clip": "MeleeFullBody",
                       "transitions": [to("Aiming", 0.2, free + aiming), to("Relaxed", 0.2, free)]})
        any_state += [to("Melee", 0.1, start) for start in melee[1]]
    return {"name": "Upper", "weight": 1, "mask": mask, "defaultState": "Relaxed", "states": states,
            "anyState": any_state}


def player_assets():
    n = {"hips": "RootHips", "chest": "player1chest"}
    full = FULL_BODY_GENERIC
    clips = [
        clip("Idle", 2.4, True, idle(), full, keys=12, names=n),
        clip("Walk", 1.1, True, gait(24, 42, -3, 0.05, 16, 14), full, keys=16, names=n),
        clip("WalkBack", 1.2, True, gait(18, 34, 3, 0.04, 10, 14, backwards=True), full, keys=16, names=n),
        clip("Run", 0.72, True, gait(40, 80, -10, 0.09, 34, 70, head_up=4), full, keys=16, names=n),
        clip("RunBack", 0.8, True, gait(26, 55, 4, 0.06, 20, 50, backwards=True), full, keys=16, names=n),
        clip("Sprint", 0.56, True, gait(56, 105, -22, 0.11, 55, 90, head_up=12, hip_yaw=7), full, keys=16,
             names=n),
        clip("SprintRunOutRight", 0.5, False, run_out("left"), full, keys=10, names=n),
        clip("SprintRunOutLeft", 0.5, False, run_out("right"), full, keys=10, names=n),
        clip("BodyHit", 0.45, False, body_hit(), full, keys=10, names=n),
        clip("BodyHitUpper", 0.45, False, body_hit(), UPPER_BODY_GENERIC, keys=10, names=n),
        clip("Stun", 1.0, False, stun(), full, keys=14, names=n),
        carry_pose(n),
        one_hand_turn("OneHandLeft", 35.0, n),
        one_hand_turn("OneHandRight", -35.0, n),
        empty_clip("MeleeFullBody"),
    ] + aim_clips(n) + facing_clips() + hitman_melee_clips(n)
    steps = [(-0.2, "RunBack"), (-0.11, "RunBack"), (-0.05, "WalkBack"), (0.0, "Idle"), (0.05, "Walk"),
             (0.11, "Run"), (0.2, "Sprint")]
    locomotion_behaviours = ["resetActualLocks", "StepRightBotEnd"]
    base_states = []
    for facing, other in (("Right", "Left"), ("Left", "Right")):
        base_states.append({
            "name": "Locomotion." + facing, "blend": locomotion_blend(facing, steps),
            "behaviours": locomotion_behaviours,
            "transitions": [to("Sprint.RunOutRight", 0.08, [["SprintRightEnd", "true"]]),
                            to("Sprint.RunOutLeft", 0.08, [["SprintLeftEnd", "true"]]),
                            to("Locomotion." + other, 0.2, [["Face" + other, "true"]])]})
    base_states += [
        {"name": "Sprint.RunOutRight", "clip": "SprintRunOutRight",
         "transitions": back_to_locomotion([["SprintRightEnd", "false"]], 0.85)},
        {"name": "Sprint.RunOutLeft", "clip": "SprintRunOutLeft",
         "transitions": back_to_locomotion([["SprintLeftEnd", "false"]], 0.85)},
        {"name": "Hit.BodyHit", "clip": "BodyHit", "behaviours": ["Stuned"],
         "transitions": [to("Hit.Stun", 0.1, [["BodyHit", "true"]])] + back_to_locomotion(None, 1.0, 0.2)},
        {"name": "Hit.Stun", "clip": "Stun", "behaviours": ["Stuned"],
         "transitions": back_to_locomotion(None, 1.0, 0.25)},
    ]
    base_states += hitman_melee_states()
    upper_mask = [n.get(b, b) for b in UPPER_BODY]
    controller = {
        "name": "hitman",
        "clipFiles": ["hitman_clips.json"],
        "parameters": PLAYER_PARAMETERS,
        "layers": [
            {"name": "Base Layer", "defaultState": "Locomotion.Right", "states": base_states,
             "anyState": [to("Hit.BodyHit", 0.05, [["BodyHit", "true"]] + HITMAN_FREE)] + [
                 to("Melee.Grab" + side, 0.08, [["SpecialGrab" + side, "true"], ["Judo", "true"],
                                                ["ShieldMelee", "==", 0], ["MeleeKill", "false"]])
                 for side in ("Right", "Left")]},
            upper_layer(upper_mask, {"Relaxed": ["ResetVariables"], "Aiming": ["UseLaserAimFollow"],
                                     "AimFire": ["ResetShotTimer", "UseLaserAimFollow"],
                                     "OneHandLeft": ["InverseTransitionRotationLeftHandAimWalk"]},
                        one_hand=True,
                        melee=(HITMAN_FREE, [[["SpecialGrabRight", "true"]], [["SpecialGrabLeft", "true"]]])),
            facing_layer((("SpecialGrabRight", "SpecialGrabLeft"), HITMAN_FREE)),
        ],
    }
    return clips, controller


def hitman_melee_states():
    """Grab → grip (stage 1) → throw and pin (stage 2); an execution from either; each state per
    side of the held gunman, since the side is forgotten once an execution starts."""
    states = []
    for side in ("Right", "Left"):
        held = [["SpecialGrab" + side, "true"]]
        let_go = [["ShieldMelee", "==", 0], ["MeleeKill", "false"]]
        states += [
            {"name": "Melee.Grab" + side, "clip": "JudoGrab", "behaviours": ["GoToStage2", "LockMoveAimShoot"],
             "transitions": [to("Melee.Grip" + side, 0.0, held, 1.0)] + back_to_locomotion(None, 1.0, 0.15)},
            {"name": "Melee.Grip" + side, "clip": "KumiKata",
             "behaviours": ["LockMoveAimShoot", "TransitionBody", "Animator_SlowMotion"],
             "transitions": [to("Melee.P1JudoKill" + side, 0.06, [["MeleeKill", "true"]]),
                             to("Melee.Throw" + side, 0.06, [["ShieldMelee", "==", 2]])]
             + back_to_locomotion(let_go, None, 0.2)},
            {"name": "Melee.Throw" + side, "clip": "HipThrow", "behaviours": ["LockMoveAimShoot"],
             "transitions": [to("Melee.Pin" + side, 0.1, [["ShieldMelee", "==", 2]], 1.0)]
             + back_to_locomotion(let_go, 1.0, 0.25)},
            {"name": "Melee.Pin" + side, "clip": "ThrowPin",
             "behaviours": ["LockMoveAimShoot", "ColliderSize", "Animator_SlowMotion"],
             "transitions": [to("Melee.P2JudoKill" + side, 0.06, [["MeleeKill", "true"]])]
             + back_to_locomotion(let_go, None, 0.3)},
            {"name": "Melee.P1JudoKill" + side, "clip": "JudoKillStanding",
             "behaviours": ["MeleeAnimationScript", "unlockmoveaimshoot", "CameraBackToNormal"],
             "transitions": back_to_locomotion(None, 1.0, 0.2)},
            {"name": "Melee.P2JudoKill" + side, "clip": "JudoKillOnFloor",
             "behaviours": ["MeleeAnimationScript", "unlockmoveaimshoot", "CameraBackToNormal2",
                            "disableSlowmoBehaviour"],
             "transitions": back_to_locomotion(None, 1.0, 0.2)},
        ]
    return states


def gunman_melee_states():
    """Held → (thrown → on the floor) → the pistol at his head → killed, lying still for good."""
    return [
        {"name": "Melee.Held", "clip": "Held", "behaviours": ["EnemyAnimator_SlowMotion"],
         "transitions": [to("Melee.ExecutedStanding", 0.06, [["MeleeKill", "true"]]),
                         to("Melee.Thrown", 0.06, [["ShieldMelee", "==", 2]])]},
        {"name": "Melee.Thrown", "clip": "Thrown",
         "transitions": [to("Melee.OnTheFloor", 0.1, None, 1.0)]},
        {"name": "Melee.OnTheFloor", "clip": "OnTheFloor", "behaviours": ["EnemyAnimator_SlowMotion"],
         "transitions": [to("Melee.ExecutedOnFloor", 0.06, [["MeleeKill", "true"]])]},
        {"name": "Melee.ExecutedStanding", "clip": "ExecutedStanding",
         "transitions": [to("Melee.KilledStanding", 0.0, None, 1.0)]},
        {"name": "Melee.KilledStanding", "clip": "KilledStanding",
         "behaviours": ["EnemyMeleeAnimationScript", "disableenemySlowmotion"]},
        {"name": "Melee.ExecutedOnFloor", "clip": "ExecutedOnFloor",
         "transitions": [to("Melee.KilledOnFloor", 0.0, None, 1.0)]},
        {"name": "Melee.KilledOnFloor", "clip": "KilledOnFloor",
         "behaviours": ["EnemyMeleeAnimationScript", "disableenemySlowmotion"]},
    ]


def enemy_assets():
    n = {"hips": "crotch"}
    full = FULL_BODY_GENERIC
    clips = [
        clip("Idle", 2.0, True, idle(guard=True), full, keys=12, names=n),
        clip("Walk", 1.0, True, gait(26, 45, -5, 0.05, 12, 24), full, keys=16, names=n),
        clip("WalkBack", 1.1, True, gait(18, 34, 3, 0.04, 8, 24, backwards=True), full, keys=16, names=n),
        clip("Run", 0.62, True, gait(42, 85, -12, 0.09, 30, 70, head_up=5), full, keys=16, names=n),
        clip("LimbHit", 0.4, False, limb_hit(), full, keys=10, names=n),
        clip("BodyHit", 0.5, False, body_hit(1.0, doubled=True), full, keys=10, names=n),
        clip("BodyHitUpper", 0.5, False, body_hit(1.0, doubled=True), UPPER_BODY_GENERIC, keys=10, names=n),
        clip("Stun", 0.8, False, stun(), full, keys=12, names=n),
        carry_pose(n),
        empty_clip("MeleeFullBody"),
    ] + aim_clips(n) + facing_clips() + gunman_melee_clips(n)
    steps = [(-0.25, "WalkBack"), (-0.11, "WalkBack"), (-0.05, "WalkBack"),
             (0.0, "Idle"), (0.05, "Walk"), (0.11, "Walk"), (0.25, "Run")]
    base_states = []
    for facing, other in (("Right", "Left"), ("Left", "Right")):
        base_states.append({
            "name": "Locomotion." + facing, "blend": locomotion_blend(facing, steps),
            "behaviours": ["EnemyAnimator_SlowMotion"],
            "transitions": [to("Locomotion." + other, 0.2, [["Face" + other, "true"]])]})
    base_states += [
        {"name": "Hit.LimbHit", "clip": "LimbHit", "behaviours": ["enemystunned"],
         "transitions": back_to_locomotion(None, 1.0, 0.2)},
        {"name": "Hit.BodyHit", "clip": "BodyHit", "behaviours": ["enemystunned"],
         "transitions": [to("Hit.Stun", 0.15, None, 0.9)]},
        {"name": "Hit.Stun", "clip": "Stun", "behaviours": ["enemystunned"],
         "transitions": back_to_locomotion(None, 1.0, 0.25)},
    ]
    # Every state he can be grabbed from leads into the grab; nothing leads out of the melee
    # states but his death, so his hold flags (kept to the end) keep him in them.
    grabbed = [to("Melee.Held", 0.1, [["Meleed" + side, "true"]]) for side in ("Right", "Left")]
    for state in base_states:
        state["transitions"] = grabbed + state["transitions"]
    base_states += gunman_melee_states()
    upper_mask = [n.get(b, b) for b in UPPER_BODY]
    controller = {
        "name": "gunman",
        "clipFiles": ["gunman_clips.json"],
        "parameters": ENEMY_PARAMETERS,
        "layers": [
            {"name": "Base Layer", "defaultState": "Locomotion.Left", "states": base_states,
             "anyState": [to("Hit.BodyHit", 0.05, [["BodyHit", "true"]] + GUNMAN_FREE),
                          to("Hit.LimbHit", 0.05, [["LimbHit", "true"]] + GUNMAN_FREE)]},
            upper_layer(upper_mask, {}, melee=(GUNMAN_FREE, [[["MeleedRight", "true"]], [["MeleedLeft", "true"]]])),
            facing_layer(),
        ],
    }
    return clips, controller


def gun_assets():
    clips = [
        {"name": "GunIdle", "length": 1.0, "loop": True,
         "tracks": {"slide": {"position": [[0, *SLIDE_REST]]}}},
        {"name": "GunFire", "length": 0.12, "loop": False,
         "tracks": {"slide": {"position": [[0, *SLIDE_REST], [0.025, *SLIDE_BACK], [0.12, *SLIDE_REST]]}}},
    ]
    controller = {
        "name": "pistol",
        "clipFiles": ["pistol_clips.json"],
        "parameters": [param("Fire", "bool")],
        "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": "GunIdle", "transitions": [to("Fire", 0.0, [["Fire", "true"]])]},
            {"name": "Fire", "clip": "GunFire", "transitions": [to("Idle", 0.0, [["Fire", "false"]], 1.0)]},
        ]}],
    }
    return clips, controller


def write(path, data):
    with open(path, "w") as out:
        json.dump(data, out, indent=1, separators=(",", ": "))
        out.write("\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join("assets", "animation")
    os.makedirs(folder, exist_ok=True)
    for name, (clips, controller) in (("hitman", player_assets()), ("gunman", enemy_assets()),
                                      ("pistol", gun_assets())):
        write(os.path.join(folder, name + "_clips.json"), {"clips": clips})
        write(os.path.join(folder, name + ".json"), controller)


if __name__ == "__main__":
    main()
