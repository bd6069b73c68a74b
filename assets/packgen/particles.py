"""Placeholder particle lists in the XML property-list format that particle
design tools export: a gravity emitter of about thirty particles living about
a second, tinted after the name and drawn with the pack's round dot."""

import plistlib

from .picture import colour_for

# A colour word in the name wins over the colour derived from the name.
_NAMED_COLOURS = (
    ('lightblue', (0.55, 0.80, 1.00)), ('blue', (0.25, 0.45, 1.00)), ('pink', (1.00, 0.50, 0.80)),
    ('yellow', (1.00, 0.90, 0.25)), ('green', (0.35, 0.90, 0.40)), ('orange', (1.00, 0.60, 0.20)),
)


def tint_for(name):
    lowered = name.lower()
    for word, rgb in _NAMED_COLOURS:
        if word in lowered:
            return rgb
    return tuple(c / 255 for c in colour_for(name))


def particle_list(name, style, texture):
    """The .plist bytes for a particle list; style is "burst" or "stream"."""
    if style not in ('burst', 'stream'):
        raise ValueError('unknown particle style %r' % style)
    r, g, b = tint_for(name)
    burst = style == 'burst'
    values = {
        'emitterType': 0,                     # gravity
        'maxParticles': 30,
        'duration': 0.5 if burst else -1,     # -1: endless
        'particleLifespan': 0.8 if burst else 1.0,
        'particleLifespanVariance': 0.25,
        'angle': 90, 'angleVariance': 180 if burst else 35,
        'speed': 160 if burst else 90, 'speedVariance': 40,
        'gravityx': 0, 'gravityy': -150 if burst else -60,
        'sourcePositionx': 0, 'sourcePositiony': 0,
        'sourcePositionVariancex': 10, 'sourcePositionVariancey': 10,
        'radialAcceleration': 0, 'radialAccelVariance': 0,
        'tangentialAcceleration': 0, 'tangentialAccelVariance': 0,
        'startParticleSize': 24, 'startParticleSizeVariance': 6,
        'finishParticleSize': 6, 'finishParticleSizeVariance': 2,
        'startColorRed': r, 'startColorGreen': g, 'startColorBlue': b, 'startColorAlpha': 1,
        'startColorVarianceRed': 0.1, 'startColorVarianceGreen': 0.1, 'startColorVarianceBlue': 0.1,
        'startColorVarianceAlpha': 0,
        'finishColorRed': r, 'finishColorGreen': g, 'finishColorBlue': b, 'finishColorAlpha': 0,
        'finishColorVarianceRed': 0, 'finishColorVarianceGreen': 0, 'finishColorVarianceBlue': 0,
        'finishColorVarianceAlpha': 0,
        'rotationStart': 0, 'rotationStartVariance': 90, 'rotationEnd': 180, 'rotationEndVariance': 90,
        'maxRadius': 0, 'maxRadiusVariance': 0, 'minRadius': 0,
        'rotatePerSecond': 0, 'rotatePerSecondVariance': 0,
        'blendFuncSource': 770,               # source alpha
        'blendFuncDestination': 771,          # one minus source alpha
    }
    # Design tools write every number as a real; readers expect that.
    content = {key: float(value) for key, value in values.items()}
    content['textureFileName'] = texture
    return plistlib.dumps(content, fmt=plistlib.FMT_XML, sort_keys=True)
